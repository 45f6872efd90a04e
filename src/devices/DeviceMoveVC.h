/*
 * Declares the transfer screen, which acts as its own table, picker and alert source and delegate.
 * The constants size the rising sheet and time its moves, and the accessors expose the screen's
 * state. setCar must come before the screen loads; after that, viewDidLoad leads to getData and
 * the picker, pickerShow and pickerHide move the sheet, and showAlert leads through alertView to
 * getMoveDevice.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "service/records/Car.h"
#include "service/records/MoveDevice.h"

namespace tracker {

// Moves a device to a sub-account of the signed-in account, chosen in a picker that rises from
// the bottom of the screen.
class DeviceMoveVC : public platform::ui::ViewController,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public platform::ui::PickerViewDataSource,
                     public platform::ui::PickerViewDelegate,
                     public platform::ui::AlertViewDelegate {
public:
    // Given to each cell as it is made; cells are never dequeued by it.
    static constexpr const char* kReuseIdentifier = "MoveCell";
    // Above the button tags 0 to 2, so viewWithTag never confuses the title with a row's button.
    static constexpr int kTitleTag = 100;
    // Tag of the picker inside the sheet.
    static constexpr int kPickerTag = 101;
    // Sheet height; showing and hiding move the sheet by this less 40, that is 240.
    static constexpr double kSheetHeight = 280;
    // Delay before the sheet's frame jumps to its new place.
    static constexpr std::chrono::milliseconds kSheetMove{400};

    // Needed before the table draws its rows or a transfer is sent, since both read car_ without a
    // check.
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    const std::string& accountName() const { return accountName_; }
    const std::string& userID() const { return userID_; }
    // The chosen receiving account's id; none until a target with an id is chosen.
    const std::optional<std::string>& targetID() const { return targetID_; }
    // Accounts offered in the picker: the list after its first entry, or one placeholder without
    // an id.
    const std::vector<MoveDevice>& newlist() const { return newlist_; }
    // Shared by every rebuild of row 2; its title shows the chosen account.
    const std::shared_ptr<platform::ui::Button>& button() const { return button_; }
    // Null until the account list arrives.
    const std::shared_ptr<platform::ui::View>& pickerSheet() const { return pickerSheet_; }
    const std::shared_ptr<platform::ui::PickerView>& picker() const { return picker_; }
    // Guards pickerShow and pickerHide against moving the sheet twice in the same direction.
    bool isPickerShow() const { return isPickerShow_; }
    const std::shared_ptr<platform::ui::TableView>& moveTView() const { return moveTView_; }

    void viewDidLoad() override;

    void pop();
    void getData();
    void pickerShow();
    // Done and cancel both only hide the sheet; the choice made in the picker stays.
    void pickerHideOK() { pickerHide(); }
    void pickerHideCancel() { pickerHide(); }
    // "转移": needs a chosen sub-account, then asks for confirmation.
    void showAlert();
    void getMoveDevice();

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView&,
                                                                                platform::ui::IndexPath ip) override;
    // A single column of account names.
    int numberOfComponentsInPickerView(platform::ui::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(platform::ui::PickerView&, int row,
                                                                 int component) override;
    void pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int component) override;
    void alertView(platform::ui::AlertView& alert, int buttonIndex) override;

private:
    void listArrived(const std::vector<std::shared_ptr<MoveDevice>>& list);
    void buildPicker();
    // Sets the target id and name and writes the name on the button.
    void choose(const MoveDevice& target);
    void pickerHide();
    // Moves the sheet vertically by dy after kSheetMove.
    void moveSheet(double dy);

    std::shared_ptr<Car> car_;
    std::string accountName_;
    std::string userID_;
    std::optional<std::string> targetID_;
    // Written into the record as the device's parent on a successful transfer.
    std::string targetName_;
    std::vector<std::string> nameList_;
    // Indexed directly by picker row, so row counts come from its size.
    std::vector<MoveDevice> newlist_;
    std::shared_ptr<platform::ui::Button> button_;
    std::shared_ptr<platform::ui::View> pickerSheet_;
    std::shared_ptr<platform::ui::PickerView> picker_;
    bool isPickerShow_ = false;
    std::shared_ptr<platform::ui::TableView> moveTView_;
};

}  // namespace tracker
