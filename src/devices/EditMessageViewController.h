#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/records/Car.h"
#include "shared/DeviceRecord.h"
#include "shared/SaveSequence.h"

namespace tracker {

// Edits a device's name, number, remark and (ordinary SIM only) SIM password, and saves them
// after a confirmation. It starts from the device's record, so opened while a save of the device is
// on its way it starts from that save. A save is the record's change until the service answers;
// taken, it is the record's value, which every screen of the device hears, and it is written into
// the copy handed over.
class EditMessageViewController : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public platform::ui::TextFieldDelegate,
                                  public platform::ui::AlertViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "EditCell";
    static constexpr int kTitleTag = 100;

    EditMessageViewController() = default;
    explicit EditMessageViewController(std::shared_ptr<Car> car);
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    const std::vector<std::string>& nameArray() const { return nameArray_; }
    const std::vector<std::string>& contentArray() const { return contentArray_; }
    const std::shared_ptr<platform::ui::TableView>& tablev_detail() const { return tablev_detail_; }

    void viewDidLoad() override;

    void pop();
    // "保存": the confirmation before anything is checked or sent.
    void showAlert();
    // Checks an edited name, then saves.
    void saveCheck();
    void saveMessage();
    static bool isValidateAccount(const std::string& name);
    static void saveSIM(const std::string& sim);

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView&,
                                                                                platform::ui::IndexPath ip) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override { return 50; }
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    void textFieldDidEndEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    void alertView(platform::ui::AlertView& alert, int buttonIndex) override;

private:
    void storeCurrentField();
    // Tells the service the number changes; the answer is not used.
    void getUpateChange();
    void getUpdateInfo();
    // Sends the edit `saved` of the device `device`, made at `sent`; the answer reaches the screen
    // while it lives, and the device's record and the opener's copy `car` whether or not.
    static void sendInfo(const std::weak_ptr<EditMessageViewController>& weak, const std::shared_ptr<DeviceRecord>& device,
                         const std::shared_ptr<Car>& car, const std::string& tid, const DeviceFields& saved,
                         RecordTicket sent, SaveSequence::Done done);
    // The service did not take the edit made at `sent`: the record and `car` go back.
    static void notTaken(DeviceRecord& device, Car& car, RecordTicket sent);
    // The edit as the program's end names it, by the device's name as the service holds it.
    static std::string described(const DeviceRecord& device, const DeviceFields& saved);

    std::shared_ptr<Car> car_;
    std::shared_ptr<DeviceRecord> device_;
    std::string tname_;
    std::string sim_;
    std::string sim1_;
    std::string chepai_;
    std::string simpwd_;
    std::vector<std::string> nameArray_;
    std::vector<std::string> contentArray_;
    std::map<int, std::string> tempValues_;
    std::weak_ptr<platform::ui::TextField> currentTextField_;
    std::shared_ptr<platform::ui::TableView> tablev_detail_;
};

}  // namespace tracker
