#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/CarListVC.h"
#include "service/clients/ASIServiceHTTPRequest.h"

namespace tracker {

// The account's devices whose name matches a typed text ("selTer" over the SOAP route), asked
// again each time the screen comes into view. Rows open a device as the device list does, gated
// on the address field; the bottom bar offers monitoring, adding a device and the about screen.
class SearchVC : public CarListVC {
public:
    static constexpr int kNotFoundAlertTag = 10001;

    explicit SearchVC(std::string searchText) : CarListVC("没有可以监控的设备"), searchStr_(std::move(searchText)) {}
    // A search still under way is abandoned with its indicator.
    ~SearchVC() override;
    const std::string& searchText() const { return searchStr_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Sends the search; its answer replaces the list.
    void getHomeDataServer();

    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

    // The replay of a found device, as "历史回放"; no control of the screen offers it.
    void intentToHistory(const std::shared_ptr<Car>& car);

private:
    std::shared_ptr<SearchVC> self();
    void searchAnswered(ASIServiceHTTPRequest& request, RecordTicket asked);
    void fillCell(HomeCustomCell& cell, const Car& car) override;
    // Refuses a device by its address field.
    bool refuseRow(const Car& car, platform::ui::IndexPath ip) override;

    std::string searchStr_;
    // The search under way; a new one replaces it, so only one answer and one indicator count.
    std::shared_ptr<ASIServiceHTTPRequest> searching_;
};

}  // namespace tracker
