#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Observation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "service/records/Car.h"
#include "shared/DeviceList.h"
#include "shared/DeviceRecord.h"
#include "shared/ValueRecord.h"

namespace tracker {

class HomeCustomCell;

// What the device list and the search results have in common: a table of devices that opens the
// chosen one, the bottom bar (monitor, add device, about) and the multi-device monitor selection.
class CarListVC : public platform::ui::ViewController,
                  public platform::ui::TableViewDataSource,
                  public platform::ui::TableViewDelegate,
                  public platform::ui::AlertViewDelegate {
public:
    // Tags of the bottom bar's buttons and of the alerts.
    static constexpr int kMonitorTag = 3;
    static constexpr int kAddDeviceTag = 4;
    static constexpr int kAboutTag = 5;
    static constexpr int kNoFixAlertTag = 1001;
    static constexpr int kMonitorAllAlertTag = 10002;
    static constexpr int kMonitorTickedAlertTag = 10003;

    // The action of a bottom bar button, by its tag.
    virtual void toolbarBtn(int tag);
    // The monitor selection: started by the monitor button, "全选" and "确定" ask before the monitor
    // map opens, and the end leaves the table's editing and removes the selection's buttons.
    virtual void intentToMontor();
    void selectAllItemClick();
    void sureItemClick();
    virtual void cancelEditing();
    void intentToAddDevice();
    void intentToAbout();

    const std::string& userid() const { return userid_; }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    const std::vector<std::shared_ptr<Car>>& selectedDic() const { return selectedDic_; }
    bool isEditing() const { return isEditing_; }
    const std::shared_ptr<platform::ui::TableView>& homeTable() const { return homeTable_; }

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                platform::ui::IndexPath ip) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override;
    // During the monitor selection a tapped row is ticked; otherwise its device opens unless the
    // screen refuses it.
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
    void tableViewDidDeselectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

protected:
    // noDeviceToMonitor: the error banner of "全选" on an empty list.
    explicit CarListVC(std::string noDeviceToMonitor) : noDeviceToMonitor_(std::move(noDeviceToMonitor)) {}

    // The table of devices from `top` down to the bottom bar, added to the view.
    void buildTable(double top);
    void optionsViewShow(double width, double height);
    void showAlert(std::string title, const std::string& message, int tag, std::string cancel,
                   std::vector<std::string> others = {});
    // Draws a row's device into its cell.
    virtual void fillCell(HomeCustomCell& cell, const Car& car) = 0;
    // Shows `list`, read at `asked` in an answer of `kind`, with its devices as the devices' records
    // have them: the rows go through their records as one list, and from now on a move of a record
    // redraws its rows, also while the list is hidden.
    void showDevices(std::vector<std::shared_ptr<Car>> list, RecordTicket asked, Car::Answer kind);
    // The same for the rows handed over before the screen loaded, read at a time unknown.
    void followHandedDevices();
    // Refuses a chosen device that must not open, telling the user why; true when it did.
    virtual bool refuseRow(const Car& car, platform::ui::IndexPath ip) = 0;
    // Opens the tracking screen, or the tab container for an electric model, and deselects the row.
    void openDevice(const std::shared_ptr<Car>& car, platform::ui::IndexPath ip);

    std::string userid_;
    std::vector<std::shared_ptr<Car>> homeList_;
    std::vector<std::shared_ptr<Car>> selectedDic_;
    bool isEditing_ = false;
    // Handed to the tracking screen; only the device list is given one.
    std::optional<std::string> wxbd_;
    std::shared_ptr<platform::ui::TableView> homeTable_;

private:
    std::shared_ptr<CarListVC> self();
    void pushMonitor(std::vector<std::shared_ptr<Car>> cars);
    // Redraws the rows of each device as its record moves.
    void follow(std::vector<DeviceList::Rows> devices);
    // The record `device` of the rows at `places` moved.
    void redrawRows(const DeviceRecord& device, const std::vector<std::size_t>& places);

    std::string noDeviceToMonitor_;
    std::vector<platform::Observation> deviceWatches_;
};

}  // namespace tracker
