#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "service/ASIServiceHTTPRequest.h"
#include "service/Car.h"

namespace tracker {

// The account's devices whose name matches a typed text ("selTer" over the SOAP route), asked
// again each time the screen comes into view. Rows open a device as the device list does, gated
// on the address field; the bottom bar offers monitoring, adding a device and the about screen.
class SearchVC : public platform::ui::ViewController,
                 public platform::ui::TableViewDataSource,
                 public platform::ui::TableViewDelegate,
                 public platform::ui::AlertViewDelegate {
public:
    static constexpr int kMonitorTag = 3;
    static constexpr int kAddDeviceTag = 4;
    static constexpr int kAboutTag = 5;
    static constexpr int kNoFixAlertTag = 1001;
    static constexpr int kNotFoundAlertTag = 10001;
    static constexpr int kMonitorAllAlertTag = 10002;
    static constexpr int kMonitorTickedAlertTag = 10003;

    explicit SearchVC(std::string searchText) : searchStr_(std::move(searchText)) {}
    // A search still under way is abandoned with its indicator.
    ~SearchVC() override;
    const std::string& searchText() const { return searchStr_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Sends the search; its answer replaces the list.
    void getHomeDataServer();
    void toolbarBtn(int tag);
    void intentToMontor();
    void cancelEditing();
    void selectAllItemClick();
    void sureItemClick();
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
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
    void tableViewDidDeselectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

private:
    std::shared_ptr<SearchVC> self();
    void optionsViewShow(double width, double height);
    void searchAnswered(ASIServiceHTTPRequest& request);
    void showAlert(std::string title, const std::string& message, int tag, std::string cancel,
                   std::vector<std::string> others = {});
    // Refuses a device by its address field; true when it did.
    bool refuseByAddress(const Car& car, platform::ui::IndexPath ip);
    void openDevice(const std::shared_ptr<Car>& car, platform::ui::IndexPath ip);
    void pushMonitor(std::vector<std::shared_ptr<Car>> cars);

    std::string searchStr_;
    std::string userid_;
    std::vector<std::shared_ptr<Car>> homeList_;
    std::vector<std::shared_ptr<Car>> selectedDic_;
    bool isEditing_ = false;
    std::shared_ptr<platform::ui::TableView> homeTable_;
    // The search under way; a new one replaces it, so only one answer and one indicator count.
    std::shared_ptr<ASIServiceHTTPRequest> searching_;
};

}  // namespace tracker
