#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/CarListVC.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "service/records/GpsEnvelope.h"
#include "service/soap/XmlParseHelper.h"
#include "shared/NewerAnswers.h"
#include "shared/ValueRecord.h"

namespace tracker {

// The account's device list: loads the devices each time it comes into view, sorts them, hands a
// search on, opens a device, and starts the multi-device monitor.
class HomeVC : public CarListVC, public platform::ui::TextFieldDelegate {
public:
    // Tags of the controls and alerts of its own.
    static constexpr int kSearchTag = 1100;
    // Tracking and replay of the chosen row; no control of the screen carries these tags.
    static constexpr int kTrackTag = 1;
    static constexpr int kHistoryTag = 2;
    static constexpr int kExpiredAlertTag = 552;
    static constexpr int kBindingAlertTag = 10001;

    HomeVC() : CarListVC("没有可监控设备!") {}

    void setUserid(std::string userid) { userid_ = std::move(userid); }
    void setWxbd(std::optional<std::string> wxbd) { wxbd_ = std::move(wxbd); }
    const std::optional<std::string>& wxbd() const { return wxbd_; }
    void setHomeList(std::vector<std::shared_ptr<Car>> homeList) { homeList_ = std::move(homeList); }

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
    // Sorts by time, then by name, alternately: each press asks for the other order than the last
    // press did, whatever answered since.
    void getListSort();
    // Also the search button.
    void toolbarBtn(int tag) override;
    // Refused while the account has no device.
    void intentToMontor() override;
    // Open tracking or replay for the last chosen row; refused while the account has no device or
    // no row has passed the status checks.
    void intentToTrack();
    void intentToHistory();
    // Also brings the sort button back.
    void cancelEditing() override;

    bool isBinding() const { return isBinding_; }
    bool isSelect() const { return isSelect_; }
    const std::optional<std::string>& temNumber() const { return temNumber_; }
    const std::shared_ptr<platform::ui::TextField>& searchTF() const { return searchTF_; }

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

protected:
    void fillCell(HomeCustomCell& cell, const Car& car) override;

private:
    std::shared_ptr<HomeVC> self();
    void buildSearchStrip(double width);
    // The list's own touches on the table: separators, a clear footer, pull-to-refresh, load-more.
    void setUpTable();
    void showSortItem();
    void listAnswer(const GpsEnvelope& envelope, RecordTicket asked);
    void sortAnswer(const SoapResult& result, RecordTicket asked);
    void showBindingPrompt();
    // Stores the number of shown devices under the preference "count".
    static void saveUserID(const std::string& count);
    void search();
    // Refuses devices whose status allows no tracking, and every device of an account that has
    // none bound.
    bool refuseRow(const Car& car, platform::ui::IndexPath ip) override;
    bool refuseByStatus(const Car& car, platform::ui::IndexPath ip);
    // The row temNumber names, after the refusals tracking and replay share.
    std::optional<platform::ui::IndexPath> chosenRow(const std::string& bindingRefusal) const;

    long page_ = 20;
    long currentPage_ = 0;
    bool isPull_ = true;
    bool isBinding_ = false;
    // The last sort press asked for time order.
    bool isDesc_ = false;
    bool isSelect_ = true;
    std::optional<std::string> temNumber_;
    // Reloads and sorts ask for the one list.
    NewerAnswers listRequests_;

    std::shared_ptr<platform::ui::TextField> searchTF_;
    std::shared_ptr<platform::ui::BarButtonItem> sortItem_;
};

}  // namespace tracker
