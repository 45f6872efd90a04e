#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/Order.h"
#include "devices/Product.h"
#include "platform/kits/PaymentKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/core/Observation.h"
#include "shared/DeviceRecord.h"

namespace tracker {

class GpsEnvelope;

// The renewal screen: registers an SMS pack order for a device with the service and, once the
// service accepts it, pays it through the payment kit. "确认充值" opens one order, fixed as it is
// pressed; until its result the pack buttons and "确认充值" change nothing.
class SMSRechargeVC : public platform::ui::ViewController, public platform::ui::AlertViewDelegate {
public:
    static constexpr const char* kPaymentScheme = "alisdkpnrd";
    static constexpr int kPayTag = 5;
    static constexpr int kPaymentRowTag = 6;

    SMSRechargeVC(std::string rechargeType, std::string deviceName, std::string expirationTime, std::string deviceSN,
                  std::string sim, std::optional<std::string> nowTime, std::string tid);

    void viewDidLoad() override;
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

    void rechargeOption(int tag);

    const std::string& rechargeType() const { return rechargeType_; }
    const std::string& deviceName() const { return deviceName_; }
    const std::string& expirationTime() const { return expirationTime_; }
    const std::string& deviceSN() const { return deviceSN_; }
    const std::string& sim() const { return sim_; }
    const std::optional<std::string>& nowTime() const { return nowTime_; }
    const std::string& tid() const { return tid_; }
    int numberTags() const { return numberTags_; }
    int payTags() const { return payTags_; }
    const std::string& orderno() const { return orderno_; }
    const std::vector<Product>& productList() const { return productList_; }
    const std::shared_ptr<platform::ui::Label>& moneyLab() const { return moneyLab_; }
    const std::shared_ptr<platform::ui::Button>& payButton() const { return payButton_; }
    std::shared_ptr<platform::ui::Button> packButton(int tag) const;

private:
    // The name from the device's record, where it knows it.
    void takeDevice();
    void SMSRechargeView();
    void optionsViewShow();
    void generateData();
    // The order being registered and paid: the chosen pack's price text as registered and the
    // payment order with the same trade number and amount.
    struct OpenOrder {
        std::string price;
        Order order;
    };

    void pay();
    void orderRegistered(const GpsEnvelope& envelope);
    void zhifubaoPay();
    void paymentFinished(const platform::kits::PaymentResult& result);
    // Closes the open order with an error banner; the user may press again.
    void refuse(const std::string& text);
    void closeOrder();
    void pop();
    std::shared_ptr<platform::ui::Button> optionButton(platform::ui::Rect frame, int tag);

    std::string rechargeType_;
    std::string deviceName_;
    std::string expirationTime_;
    std::string deviceSN_;
    std::string sim_;
    std::optional<std::string> nowTime_;
    std::string tid_;

    int numberTags_ = 3;
    int payTags_ = 1;
    std::string years_;
    std::string types_ = "3";
    std::string orderno_;
    std::vector<Product> productList_;
    std::optional<OpenOrder> openOrder_;
    std::vector<std::shared_ptr<platform::ui::Button>> packButtons_;
    std::shared_ptr<platform::ui::Label> moneyLab_;
    std::shared_ptr<platform::ui::Button> payButton_;
    std::shared_ptr<platform::ui::ImageView> zhifubaoCheckboxImg_;
    std::shared_ptr<platform::ui::Label> nameLab_;
    // The device as its record has it: the name shown with the user's change over it, and the
    // number the service holds, which the next order carries.
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
};

}  // namespace tracker
