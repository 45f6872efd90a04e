#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/Car.h"
#include "service/GpsEnvelope.h"
#include "service/XmlParseHelper.h"

namespace tracker {

// The account's device list: loads the devices each time it comes into view, sorts them, hands a
// search on, opens a device, and starts the multi-device monitor.
class HomeVC : public platform::ui::ViewController,
               public platform::ui::TableViewDataSource,
               public platform::ui::TableViewDelegate,
               public platform::ui::AlertViewDelegate,
               public platform::ui::TextFieldDelegate {
public:
    // Tags of the controls and alerts.
    static constexpr int kMonitorTag = 3;
    static constexpr int kAddDeviceTag = 4;
    static constexpr int kAboutTag = 5;
    static constexpr int kSearchTag = 1100;
    static constexpr int kExpiredAlertTag = 552;
    static constexpr int kNoFixAlertTag = 1001;
    static constexpr int kBindingAlertTag = 10001;
    static constexpr int kMonitorAllAlertTag = 10002;
    static constexpr int kMonitorTickedAlertTag = 10003;

    void setUserid(std::string userid) { userid_ = std::move(userid); }
    const std::string& userid() const { return userid_; }
    void setWxbd(std::optional<std::string> wxbd) { wxbd_ = std::move(wxbd); }
    const std::optional<std::string>& wxbd() const { return wxbd_; }
    void setHomeList(std::vector<std::shared_ptr<Car>> homeList) { homeList_ = std::move(homeList); }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }

    // The way back from a device screen that may have been opened straight after login: back one
    // screen when a device list is on the stack, else a new list for the user is pushed.
    static void backToList(const std::shared_ptr<platform::ui::NavigationController>& navigationController,
                           std::string userid, std::vector<std::shared_ptr<Car>> homeList,
                           std::optional<std::string> wxbd = std::nullopt);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Asks for the first page with 20 devices per page loaded so far.
    void getListDataServer();
    // Pull-to-refresh and load-more: the request goes 2 seconds after the gesture.
    void insertRowAtTop();
    void insertRowAtBottom();
    // Sorts by time, then by name, alternately.
    void getListSort();
    void toolbarBtn(int tag);
    void intentToMontor();
    void selectAllItemClick();
    void sureItemClick();
    void cancelEditing();
    void intentToAddDevice();
    void intentToAbout();

    bool isEditing() const { return isEditing_; }
    bool isBinding() const { return isBinding_; }
    const std::shared_ptr<platform::ui::TableView>& homeTable() const { return homeTable_; }
    const std::shared_ptr<platform::ui::TextField>& searchTF() const { return searchTF_; }

    // Table.
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                platform::ui::IndexPath ip) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
    void tableViewDidDeselectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

private:
    std::shared_ptr<HomeVC> self();
    void buildSearchStrip(double width);
    void buildTable(double width, double height);
    void optionsViewShow(double width, double height);
    void showSortItem();

    void listAnswer(const GpsEnvelope& envelope);
    void sortAnswer(const SoapResult& result);
    void showBindingPrompt();
    void showAlert(const std::string& message, int tag, std::vector<std::string> others = {},
                   std::string title = "温馨提示", std::string cancel = "确定");
    // Stores the number of shown devices under the preference "count".
    static void saveUserID(const std::string& count);
    void search();
    // Refuses devices whose status allows no tracking; true when it did.
    bool refuseByStatus(const Car& car, platform::ui::IndexPath ip);
    void openDevice(const std::shared_ptr<Car>& car, platform::ui::IndexPath ip);
    void pushMonitor(std::vector<std::shared_ptr<Car>> cars);

    std::string userid_;
    std::optional<std::string> wxbd_;
    std::vector<std::shared_ptr<Car>> homeList_;
    long page_ = 20;
    long currentPage_ = 0;
    bool isPull_ = true;
    bool isBinding_ = false;
    bool isEditing_ = false;
    bool isDesc_ = false;
    std::vector<std::shared_ptr<Car>> selectedDic_;

    std::shared_ptr<platform::ui::TextField> searchTF_;
    std::shared_ptr<platform::ui::BarButtonItem> sortItem_;
    std::shared_ptr<platform::ui::TableView> homeTable_;
};

}  // namespace tracker
