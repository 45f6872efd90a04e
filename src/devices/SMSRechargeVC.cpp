/*
 * Builds the SMS renewal screen and drives one order at a time through it. Every tap reaches
 * rechargeOption by its tag. pay checks the merchant settings and the user data, fixes the order
 * in openOrder_, disables the buttons and registers the order with the service. orderRegistered
 * hands an accepted order to zhifubaoPay, which signs it for the payment kit, and paymentFinished
 * shows the outcome. closeOrder is the one place openOrder_ is cleared and the buttons come back,
 * so every failure ends there.
 */
#include "devices/SMSRechargeVC.h"

#include <array>
#include <cstdio>

#include "devices/DeviceBarItems.h"
#include "devices/Order.h"
#include "devices/OrderMerchant.h"
#include "devices/OrderSigner.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/WriteMethods.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Rect;

// Shown for a missing trade number, a transport error and any service result other than "1", so
// the user cannot tell these apart.
constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";

// One pack: its two button images, the total shown in the bar, the price text sent to the service
// and the amount paid.
struct Pack {
    const char* chosenImage;
    const char* unchosenImage;
    const char* total;
    const char* price;
    float amount;
};

// By tag, 1 to 4.
constexpr std::array<Pack, 4> kPacks{{
    {"SMSTenYES.jpg", "SMSTenNO.jpg", "计：1元", "1", 1.0F},
    {"SMSFiftyYES.jpg", "SMSFiftyNO.jpg", "计：5元", "5", 5.0F},
    {"SMSHundredYES.jpg", "SMSHundredNO.jpg", "计：10元", "10", 10.0F},
    {"SMSTwoHundredYES.jpg", "SMSTwoHundredNO.jpg", "计：20元", "20", 20.0F},
}};

// Precondition: tag is 1 to 4, which every caller here keeps; tag 2 reads kPacks[1], the 5-yuan
// pack.
const Pack& packOf(int tag) { return kPacks[static_cast<std::size_t>(tag - 1)]; }

std::shared_ptr<platform::ui::Label> label(Rect frame, const std::string& text, Color color) {
    auto made = std::make_shared<platform::ui::Label>(frame);
    made->setText(text);
    made->setTextColor(color);
    return made;
}

}  // namespace

SMSRechargeVC::SMSRechargeVC(std::string rechargeType, std::string deviceName, std::string expirationTime,
                             std::string deviceSN, std::string sim, std::optional<std::string> nowTime, std::string tid)
    : rechargeType_(std::move(rechargeType)),
      deviceName_(std::move(deviceName)),
      expirationTime_(std::move(expirationTime)),
      deviceSN_(std::move(deviceSN)),
      sim_(std::move(sim)),
      nowTime_(std::move(nowTime)),
      tid_(std::move(tid)) {}

void SMSRechargeVC::viewDidLoad() {
    platform::writePreference("sn", deviceSN_);
    view()->setBackgroundColor(Color::white());
    // Only the type "SMS" builds the controls; for any other type the labels and buttons stay
    // null.
    if (rechargeType_ == "SMS") SMSRechargeView();
    years_ = std::string("1");
    // The closures hold the controller weakly, so neither the record's watch nor the back item
    // keeps the screen alive.
    std::weak_ptr<SMSRechargeVC> weak = std::static_pointer_cast<SMSRechargeVC>(shared_from_this());
    device_ = SharedRecords::device(deviceSN_);
    // Reads the record once now; the watch then calls takeDevice on each change for as long as
    // deviceWatch_ holds it.
    takeDevice();
    deviceWatch_ = device_->watch([weak] {
        if (auto me = weak.lock()) me->takeDevice();
    });
    navigationItem().setLeftBarButtonItem(DeviceBarItems::backItem([weak] {
        if (auto me = weak.lock()) me->pop();
    }));
}

void SMSRechargeVC::takeDevice() {
    // A record without a name leaves the constructor's name in place; nameLab_ exists only when
    // the SMS controls were built.
    if (auto name = device_->info().value().get(Car::tName)) deviceName_ = *name;
    if (nameLab_) nameLab_->setText(deviceName_);
}

void SMSRechargeVC::pop() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Every control here reports through this: a tap calls rechargeOption with the captured tag.
std::shared_ptr<platform::ui::Button> SMSRechargeVC::optionButton(Rect frame, int tag) {
    auto button = std::make_shared<platform::ui::Button>(frame);
    button->setTag(tag);
    std::weak_ptr<SMSRechargeVC> weak = std::static_pointer_cast<SMSRechargeVC>(shared_from_this());
    button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak, tag](platform::ui::Control&) {
        if (auto me = weak.lock()) me->rechargeOption(tag);
    });
    return button;
}

void SMSRechargeVC::SMSRechargeView() {
    navigationItem().setTitleView(AppHelper::setTitleView("充值中心"));
    const double width = view()->frame().width;
    const Color grey = Color::gray();
    auto& root = *view();
    root.addSubview(label({20, 10, 100, 30}, "充值明细：", Color::black()));
    auto kind = label({width - 120, 10, 100, 30}, "物联卡短信", grey);
    kind->setTextAlignment(platform::ui::TextAlignment::Right);
    root.addSubview(kind);
    root.addSubview(label({20, 37, 100, 30}, "设备名称：", Color::black()));
    nameLab_ = label({width - 120, 37, 100, 30}, deviceName_, grey);
    nameLab_->setTextAlignment(platform::ui::TextAlignment::Right);
    root.addSubview(nameLab_);
    root.addSubview(label({20, 64, 100, 30}, "充值条数：", Color::black()));
    const std::array<Rect, 4> packFrames{
        Rect{width - 200, 74, 80, 38}, Rect{width - 100, 74, 80, 38}, Rect{width - 200, 124, 80, 38},
        Rect{width - 100, 124, 80, 38}};
    for (int tag = 1; tag <= 4; ++tag) {
        auto button = optionButton(packFrames[static_cast<std::size_t>(tag - 1)], tag);
        // Pack 3 starts chosen, matching numberTags_ below and the total optionsViewShow puts in
        // moneyLab_.
        button->setImage(tag == 3 ? packOf(tag).chosenImage : packOf(tag).unchosenImage);
        packButtons_.push_back(button);
        root.addSubview(button);
    }
    numberTags_ = 3;
    // Creates moneyLab_ and payButton_, which rechargeOption, pay and closeOrder use, and fills
    // productList_.
    optionsViewShow();

    auto band = std::make_shared<platform::ui::ImageView>(Rect{0, 180, width, 10});
    band->setImage("PayBGImg.jpg");
    root.addSubview(band);
    root.addSubview(label({20, 190, 100, 50}, "支付方式：", Color::black()));
    auto logo = std::make_shared<platform::ui::ImageView>(Rect{20, 240, 42, 42});
    logo->setImage("zhifubao_logo.png");
    root.addSubview(logo);
    auto wallet = label({80, 232, 70, 40}, "支付宝", Color::black());
    wallet->setFont(platform::ui::Font::system(16));
    root.addSubview(wallet);
    auto walletNote = label({80, 257, 200, 30}, "使用支付宝钱包支付", grey);
    walletNote->setFont(platform::ui::Font::system(11));
    root.addSubview(walletNote);
    zhifubaoCheckboxImg_ = std::make_shared<platform::ui::ImageView>(Rect{width - 40, 250, 20, 20});
    zhifubaoCheckboxImg_->setImage("checkbox_on.png");
    root.addSubview(zhifubaoCheckboxImg_);
    // A clear button laid over the logo and labels, so a tap anywhere on the row selects the
    // wallet.
    auto row = optionButton({20, 230, width - 40, 50}, kPaymentRowTag);
    row->setBackgroundColor(Color::clear());
    root.addSubview(row);
    // orderRegistered pays only when payTags_ is 1.
    payTags_ = 1;
}

void SMSRechargeVC::optionsViewShow() {
    const double width = view()->frame().width;
    auto bar = std::make_shared<platform::ui::View>(Rect{0, view()->frame().height - 114, width, 50});
    bar->setBackgroundColor(Color::white(244.0 / 255));
    auto line = std::make_shared<platform::ui::View>(Rect{0, 0, width, 0.7});
    line->setBackgroundColor(Color::white(190.0 / 255));
    bar->addSubview(line);
    moneyLab_ = label({15, 0, 100, 50}, packOf(3).total, Color::black());
    bar->addSubview(moneyLab_);
    payButton_ = optionButton({width - 90, 10, 75, 32}, kPayTag);
    payButton_->setTitle("确认充值");
    payButton_->setTitleFont(platform::ui::Font::system(15));
    payButton_->setTitleColor(Color::white());
    payButton_->setBackgroundColor(Color::rgb255(100, 189, 6));
    payButton_->setCornerRadius(5);
    bar->addSubview(payButton_);
    view()->addSubview(bar);
    generateData();
}

void SMSRechargeVC::generateData() {
    productList_.clear();
    // One row per pack, each priced 10 with the same subject; pay overwrites the price of the row
    // it uses.
    for (const char* body : {"10条", "50条", "100条", "200条"}) productList_.push_back({10.0F, "短信充值", body, {}});
}

// Null for any tag outside 1 to the number of pack buttons, which is 0 until SMSRechargeView adds
// them.
std::shared_ptr<platform::ui::Button> SMSRechargeVC::packButton(int tag) const {
    if (tag < 1 || tag > static_cast<int>(packButtons_.size())) return nullptr;
    return packButtons_[static_cast<std::size_t>(tag - 1)];
}

void SMSRechargeVC::rechargeOption(int tag) {
    // Tags 1 to 4 are packs, kPayTag pays and kPaymentRowTag ticks the wallet; any other tag does
    // nothing.
    if (tag >= 1 && tag <= 4) {
        // openOrder_ was built from numberTags_, so changing it now would show a pack other than
        // the one being paid.
        if (openOrder_) return;
        numberTags_ = tag;
        for (int other = 1; other <= 4; ++other) {
            packButton(other)->setImage(other == tag ? packOf(other).chosenImage : packOf(other).unchosenImage);
        }
        moneyLab_->setText(packOf(tag).total);
    } else if (tag == kPaymentRowTag) {
        payTags_ = 1;
        zhifubaoCheckboxImg_->setImage("checkbox_on.png");
    } else if (tag == kPayTag) {
        pay();
    }
}

void SMSRechargeVC::refuse(const std::string& text) {
    platform::ui::Banner::showError(text);
    closeOrder();
}

// Once openOrder_ is cleared, pay accepts a new order and the pack buttons respond again.
void SMSRechargeVC::closeOrder() {
    openOrder_.reset();
    payButton_->setEnabled(true);
    for (const auto& button : packButtons_) button->setEnabled(true);
}

void SMSRechargeVC::pay() {
    // A second tap during an open order is ignored, so one trade number is registered and paid at
    // a time.
    if (openOrder_) return;
    const auto& config = platform::settings();
    // The key is read from settings on each attempt and lives only in this signer.
    const OrderSigner signer(config.secret("merchant_private_key"));
    // A missing setting stops here, before any trade number is made or any button disabled.
    if (!merchantConfigured(config, signer)) {
        platform::ui::AlertView::create("提示", "缺少partner或者seller或者私钥。", {}, "确定")->show();
        return;
    }
    auto& prefs = platform::preferences();
    const std::string userID = prefs.get("UserID").value_or(std::string());
    const std::string userName = prefs.get("UserName").value_or(std::string());
    // The number the service holds when the order goes out.
    if (auto held = device_->info().taken().get(Car::sim)) sim_ = *held;
    // Absent preferences became empty strings above and fail here; nothing is opened or disabled.
    if (userID.empty() || userName.empty() || deviceSN_.empty() || sim_.empty()) {
        platform::ui::Banner::showError("订单信息不完整");
        return;
    }
    // openOrder_ is still empty at this point, so the user may tap again.
    auto tradeNumber = SystemUtil::generateTradeNO();
    if (!tradeNumber) {
        platform::ui::Banner::showError(kNetworkFailure);
        return;
    }
    orderno_ = *tradeNumber;
    types_ = std::string("3");
    // Row 1 is used whatever the pack; only its subject reaches the order, and its price becomes
    // the chosen pack's amount.
    Product& product = productList_[1];
    product.price = packOf(numberTags_).amount;
    char amount[32];
    // Two decimals: pack 3 gives the amount "10.00", pack 1 gives "1.00".
    std::snprintf(amount, sizeof amount, "%.2f", static_cast<double>(product.price));
    Order order;
    order.partner = config.value("merchant_partner");
    order.seller = config.value("merchant_seller");
    order.tradeNO = orderno_;
    order.productName = product.subject;
    order.amount = amount;
    order.notifyURL = "http://" + config.value("service_host") + "/payzfb.aspx";
    order.service = "mobile.securitypay.pay";
    order.paymentType = "1";
    order.inputCharset = "utf-8";
    order.itBPay = "30m";
    order.showUrl = config.value("merchant_show_url");
    // From here until its result the order is what is registered and paid, whatever is tapped.
    openOrder_ = OpenOrder{packOf(numberTags_).price, std::move(order)};
    // The paid and pending outcomes in paymentFinished never call closeOrder, so these stay
    // disabled after them.
    payButton_->setEnabled(false);
    for (const auto& button : packButtons_) button->setEnabled(false);

    // The price sent is the pack's price text, "10" for pack 3, while the order carries "10.00".
    GpsApiClient::Params params{{"vip_id", userID},      {"sn", deviceSN_}, {"order_id", orderno_},
                                {"buyername", userName}, {"type", types_},  {"price", openOrder_->price},
                                {"years", years_},       {"sim", sim_},     {"bz", "苹果"},
                                {"jm", GpsApiClient::jmWithFields({userID})}};
    std::weak_ptr<SMSRechargeVC> weak = std::static_pointer_cast<SMSRechargeVC>(shared_from_this());
    // The user knows the device by its name, not by the IMEI the order carries.
    const auto change = ChangeLedger::open(WriteMethods::subject("clientPay", params),
                                           WriteMethods::named(device_->heldName(deviceName_), "clientPay"));
    // The request goes out inside the ledger change just opened; a transport error leads to
    // refuse, which closes the order.
    ChangeLedger::within(change, [&] {
        GpsApiClient::requestMethod(
            "clientPay", std::move(params),
            [weak](GpsEnvelope envelope) {
                if (auto me = weak.lock()) me->orderRegistered(envelope);
            },
            [weak](platform::net::Error) {
                if (auto me = weak.lock()) me->refuse(kNetworkFailure);
            });
    });
}

void SMSRechargeVC::orderRegistered(const GpsEnvelope& envelope) {
    // "500" is logged, then refused like any result other than "1".
    if (envelope.result() == "500") platform::log("接口问题咩咩咩～～～");
    if (envelope.result() != "1") {
        refuse(kNetworkFailure);
        return;
    }
    // payTags_ is only ever set to 1 here, so an accepted order goes on to payment after the
    // "Type" preference is written.
    if (payTags_ == 1) {
        platform::writePreference("Type", "zhifubao");
        zhifubaoPay();
    }
}

void SMSRechargeVC::zhifubaoPay() {
    if (!openOrder_) return;
    // Signs the description of the order fixed in pay, with a freshly read key.
    const auto orderString = OrderSigner(platform::settings().secret("merchant_private_key"))
                                 .signedOrder(openOrder_->order.description());
    // A failed signature closes the order without a banner.
    if (!orderString) {
        closeOrder();
        return;
    }
    std::weak_ptr<SMSRechargeVC> weak = std::static_pointer_cast<SMSRechargeVC>(shared_from_this());
    // The result comes back through paymentFinished only if the screen still exists.
    platform::kits::paymentKit().payOrder(*orderString, kPaymentScheme,
                                          [weak](const platform::kits::PaymentResult& result) {
                                              if (auto me = weak.lock()) me->paymentFinished(result);
                                          });
}

void SMSRechargeVC::paymentFinished(const platform::kits::PaymentResult& result) {
    // A result without "resultStatus" gives an empty status, which matches no row and closes the
    // order.
    const auto found = result.find("resultStatus");
    const std::string status = found == result.end() ? std::string() : found->second;
    struct Outcome {
        const char* status;
        const char* message;
        int tag;
        bool staysOpen;  // paid or being confirmed: no new order from this screen
    };
    // "6001" closes the order before its alert; an unknown status such as "4000" closes it with no
    // alert. Tag 3 alerts leave the screen on OK through alertView; the tag 2 alert does not.
    static constexpr Outcome kOutcomes[] = {
        {"9000", "支付成功！", 3, true}, {"8000", "支付结果确认中...", 2, true}, {"6001", "取消支付", 3, false}};
    for (const auto& outcome : kOutcomes) {
        if (status != outcome.status) continue;
        if (!outcome.staysOpen) closeOrder();
        auto alert = platform::ui::AlertView::create("支付结果", outcome.message, weakSelf<platform::ui::AlertViewDelegate>(), "OK");
        alert->setTag(outcome.tag);
        alert->show();
        return;
    }
    closeOrder();
}

// Only the alerts from paymentFinished name this controller as delegate; the merchant alert in pay
// has none.
void SMSRechargeVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == 3 && buttonIndex == 0) pop();
}

}  // namespace tracker
