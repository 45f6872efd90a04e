#include "devices/SMSRechargeVC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DeviceScreenFixture.h"
#include "devices/EditMessageViewController.h"
#include "platform/core/LogCapture.h"
#include "platform/kits/PaymentKitRecorder.h"
#include "platform/kits/PaymentKitStandin.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "service/ledger/ChangeLedger.h"
#include "shared/SharedRecords.h"
#include "support/TestKeyPair.h"

namespace tracker {
namespace {

class SMSRechargeVCTest : public DeviceScreenFixture {
protected:
    static void SetUpTestSuite() { keys_ = new support::TestKeyPair(support::TestKeyPair::generate()); }
    static void TearDownTestSuite() { delete keys_; }

    SMSRechargeVCTest() {
        prefs->set("UserID", "1001");
        prefs->set("UserName", "demo<&>");
        merchant({{"merchant_partner", "2088000000000001"},
                  {"merchant_seller", "shop@example.com"},
                  {"merchant_show_url", "m.pay.example.com"},
                  {"merchant_private_key", keys_->privatePem}});
        http->respondAlways("127.0.0.1:8080", {200, "text/html", "", {{"Date", "Thu, 12 May 2016 10:00:00 GMT"}}});
        platform::kits::installPaymentKit(kit);
    }
    ~SMSRechargeVCTest() override { platform::kits::installPaymentKit(nullptr); }

    static void merchant(std::initializer_list<std::pair<std::string_view, std::string>> values) {
        platform::Settings settings = platform::settings();
        for (const auto& [name, value] : values) settings.set(name, value);
        platform::installSettings(std::move(settings));
    }

    std::shared_ptr<SMSRechargeVC> openRecharge(const std::string& sim = "1064800000001") {
        return open(std::make_shared<SMSRechargeVC>("SMS", "小车", "", "358899001122334", sim, std::nullopt, "7"));
    }
    std::vector<support::SentRequest> registrations() const { return http->requestsTo("/clientPay"); }
    // Presses 确认充值 and lets the service accept the order.
    void payAccepted() {
        ASSERT_TRUE(driver.tapText("确认充值"));
        loop->runUntilIdle();
        ASSERT_TRUE(answer(gps("1")));
    }
    static std::string valueIn(const std::string& order, const std::string& key) {
        const auto at = order.find(key + "=\"") + key.size() + 2;
        return order.substr(at, order.find('"', at) - at);
    }

    std::shared_ptr<platform::kits::PaymentKitRecorder> kit = std::make_shared<platform::kits::PaymentKitRecorder>();
    static support::TestKeyPair* keys_;
};
support::TestKeyPair* SMSRechargeVCTest::keys_ = nullptr;

TEST_F(SMSRechargeVCTest, PacksChooseOneButtonAndTheTotal) {
    auto screen = openRecharge();
    EXPECT_EQ(prefs->get("sn"), "358899001122334");
    EXPECT_TRUE(driver.findByText("充值中心"));
    EXPECT_TRUE(driver.findByText("小车"));
    EXPECT_TRUE(driver.findByImage("PayBGImg.jpg"));
    EXPECT_EQ(screen->numberTags(), 3);
    EXPECT_EQ(screen->moneyLab()->text(), "计：10元");
    EXPECT_EQ(screen->productList().size(), 4u);
    struct Case {
        int tag;
        const char* chosen;
        const char* total;
    };
    const Case cases[] = {{1, "SMSTenYES.jpg", "计：1元"},
                          {4, "SMSTwoHundredYES.jpg", "计：20元"},
                          {2, "SMSFiftyYES.jpg", "计：5元"},
                          {3, "SMSHundredYES.jpg", "计：10元"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.tap(screen->packButton(c.tag)));
        EXPECT_EQ(screen->numberTags(), c.tag);
        EXPECT_EQ(screen->moneyLab()->text(), c.total);
        for (int tag = 1; tag <= 4; ++tag) {
            EXPECT_EQ(screen->packButton(tag)->currentImage() == std::string(c.chosen), tag == c.tag) << tag;
        }
    }
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(SMSRechargeVCTest, PaysTheRegisteredOrderOnlyOnceTheServiceAccepts) {
    auto screen = openRecharge();
    ASSERT_TRUE(driver.tapText("确认充值"));
    loop->runUntilIdle();
    ASSERT_EQ(registrations().size(), 1u);
    const auto query = registrations()[0].query;
    const std::string orderID = screen->orderno();
    EXPECT_EQ(orderID.size(), 20u);
    EXPECT_EQ(query, "buyername=demo%3C%26%3E&bz=%E8%8B%B9%E6%9E%9C&jm=" + jm("1001") + "&order_id=" + orderID +
                         "&price=10&sim=1064800000001&sn=358899001122334&type=3&vip_id=1001&years=1");
    EXPECT_TRUE(kit->orders().empty());
    EXPECT_FALSE(screen->payButton()->isEnabled());

    ASSERT_TRUE(answer(gps("1")));
    ASSERT_EQ(kit->orders().size(), 1u);
    EXPECT_EQ(prefs->get("Type"), "zhifubao");
    const auto& paid = kit->orders()[0];
    EXPECT_EQ(paid.scheme, "alisdkpnrd");
    EXPECT_EQ(valueIn(paid.orderString, "out_trade_no"), orderID);
    EXPECT_NE(paid.orderString.find("&subject=\"短信充值\"&total_fee=\"10.00\"&notify_url="
                                    "\"http://127.0.0.1:8089/payzfb.aspx\"&"),
              std::string::npos);
    EXPECT_TRUE(paid.orderString.ends_with("\"&sign_type=\"RSA\""));
    EXPECT_TRUE(platform::kits::PaymentKitStandin::signatureVerifies(paid.orderString, keys_->publicPem));

    // A second press before the result registers nothing.
    driver.tap(screen->payButton());
    loop->runUntilIdle();
    EXPECT_EQ(registrations().size(), 1u);
}

// The device's name and number edited on the edit screen, which the user left before the service
// answered, and the renewal screen opened meanwhile with the values from before: after the service
// took the edit the screen shows the new name and an order carries the new number; after it
// refused the edit, the old ones.
TEST_F(SMSRechargeVCTest, TheOrderCarriesTheNumberTheServiceTookLast) {
    for (const bool taken : {true, false}) {
        SharedRecords::reset();  // each case a new session
        auto car = carWith({{Car::t_id, "7"}, {Car::tName, "小车"}, {Car::sn, "358899001122334"},
                            {Car::sim, "1064800000001"}});
        auto edit = open(std::make_shared<EditMessageViewController>(car));
        const auto field = [&](int row) {
            std::shared_ptr<platform::ui::TextField> typed;
            for (const auto& view : edit->tablev_detail()->cellForRowAtIndexPath({0, row})->contentView()->subviews()) {
                if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) typed = found;
            }
            return typed;
        };
        ASSERT_TRUE(driver.typeText(field(0), "大车"));
        ASSERT_TRUE(driver.typeText(field(1), "13900000009"));
        ASSERT_TRUE(driver.tapText("保存"));
        ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().at(0)->pressButton("确定"));
        loop->runUntilIdle();
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
        auto screen = openRecharge("1064800000001");
        ASSERT_TRUE(http->answerPending("upTerInfo", gps(taken ? "1" : "0")));
        loop->runUntilIdle();
        EXPECT_TRUE(driver.findByText(taken ? "大车" : "小车")) << taken;
        payAccepted();
        EXPECT_NE(registrations().back().query.find(taken ? "&sim=13900000009&" : "&sim=1064800000001&"),
                  std::string::npos)
            << taken << ' ' << registrations().back().query;
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

// The pack tapped while the order is on its way is not the one paid: the payment carries the
// trade number and the amount that were registered, and the screen keeps showing that pack.
TEST_F(SMSRechargeVCTest, APackTappedDuringTheOrderChangesNeitherItsRegistrationNorItsPayment) {
    auto screen = openRecharge();
    ASSERT_TRUE(driver.tap(screen->packButton(4)));
    ASSERT_TRUE(driver.tapText("确认充值"));
    loop->runUntilIdle();
    driver.tap(screen->packButton(1));
    screen->rechargeOption(2);
    EXPECT_EQ(screen->numberTags(), 4);
    EXPECT_EQ(screen->moneyLab()->text(), "计：20元");
    EXPECT_EQ(screen->packButton(4)->currentImage(), "SMSTwoHundredYES.jpg");
    ASSERT_TRUE(answer(gps("1")));
    ASSERT_EQ(registrations().size(), 1u);
    ASSERT_EQ(kit->orders().size(), 1u);
    const std::string registered = registrations()[0].query;
    const auto& paid = kit->orders()[0].orderString;
    EXPECT_NE(registered.find("&price=20&"), std::string::npos) << registered;
    EXPECT_NE(registered.find("order_id=" + valueIn(paid, "out_trade_no") + "&"), std::string::npos) << registered;
    EXPECT_EQ(valueIn(paid, "total_fee"), "20.00");

    // A refused payment closes the order: the packs choose again and the next order pays the new one.
    ASSERT_TRUE(kit->finish(0, "4000"));
    ASSERT_TRUE(driver.tap(screen->packButton(1)));
    EXPECT_EQ(screen->moneyLab()->text(), "计：1元");
    payAccepted();
    ASSERT_EQ(kit->orders().size(), 2u);
    EXPECT_EQ(valueIn(kit->orders()[1].orderString, "total_fee"), "1.00");
    EXPECT_NE(registrations()[1].query.find("&price=1&"), std::string::npos);
}

TEST_F(SMSRechargeVCTest, ResultDialogByStatus) {
    struct Case {
        const char* status;
        const char* message;  // none: no dialog
        bool pops;
        bool payAgain;
    };
    const Case cases[] = {{"9000", "支付成功！", true, false},
                          {"8000", "支付结果确认中...", false, false},
                          {"6001", "取消支付", true, true},
                          {"4000", nullptr, false, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.status);
        auto screen = openRecharge();
        payAccepted();
        ASSERT_TRUE(kit->finish(i, c.status));
        loop->runUntilIdle();
        auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(alerts[0]->title(), "支付结果");
            EXPECT_EQ(alerts[0]->message(), c.message);
            ASSERT_TRUE(alerts[0]->pressButton("OK"));
            loop->runUntilIdle();
        }
        EXPECT_EQ(nav->topViewController() == screen, !c.pops);
        EXPECT_EQ(screen->payButton()->isEnabled(), c.payAgain);
        // The callback of a finished order is spent.
        EXPECT_FALSE(kit->finish(i, "9000"));
        if (!c.pops) nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
    }
}

// The program's end names a refused order by the device's name, not by the IMEI it carries; the
// order the service takes at last replaces it.
TEST_F(SMSRechargeVCTest, EachPressAfterARefusalRegistersANewOrder) {
    auto screen = openRecharge();
    ASSERT_TRUE(driver.tapText("确认充值"));
    loop->runUntilIdle();
    const std::string first = screen->orderno();
    ASSERT_TRUE(answer(gps("0")));
    EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
    EXPECT_TRUE(kit->orders().empty());
    ASSERT_TRUE(screen->payButton()->isEnabled());
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"小车: renewal order", Change::Outcome::refused}}));

    ASSERT_TRUE(driver.tapText("确认充值"));
    loop->runUntilIdle();
    ASSERT_TRUE(answer(failing()));
    EXPECT_TRUE(kit->orders().empty());

    payAccepted();
    ASSERT_EQ(registrations().size(), 3u);
    ASSERT_EQ(kit->orders().size(), 1u);
    EXPECT_NE(screen->orderno(), first);
    EXPECT_EQ(valueIn(kit->orders()[0].orderString, "out_trade_no"), screen->orderno());
    EXPECT_TRUE(ChangeLedger::unheld().empty());
}

// Every gap in the merchant's configuration gives the one alert; the log names the setting at
// fault, never a value.
TEST_F(SMSRechargeVCTest, IncompleteMerchantOrOrderSendsNothing) {
    const auto pressAlone = [&] {
        ASSERT_TRUE(driver.tapText("确认充值"));
        loop->runUntilIdle();
        EXPECT_TRUE(registrations().empty());
        EXPECT_TRUE(kit->orders().empty());
    };
    auto screen = openRecharge("");
    pressAlone();
    EXPECT_EQ(bannerText(), "订单信息不完整");

    const auto keyFolder = support::TestKeyPair::keyFolder();
    const auto keyFile = keyFolder / "merchant.pem";
    std::ofstream(keyFile) << "no key here\n";
    std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string noKey = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    struct Case {
        std::vector<std::pair<std::string_view, std::string>> settings;
        const char* fault;
    };
    const Case cases[] = {
        {{{"merchant_partner", ""}}, "merchant_partner is not set"},
        {{{"merchant_seller", ""}}, "merchant_seller is not set"},
        {{{"merchant_private_key", noKey}}, "merchant_private_key holds no private key"},
        {{{"merchant_private_key", noKey}, {"merchant_private_key_file", keyFile.string()}},
         "merchant_private_key holds no private key"},
        {{{"merchant_private_key", ""}}, "neither merchant_private_key nor merchant_private_key_file is set"},
        {{{"merchant_private_key", ""}, {"merchant_private_key_file", keyFile.string()}},
         "merchant_private_key_file holds no private key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        merchant({{"merchant_partner", "2088000000000001"},
                  {"merchant_seller", "shop@example.com"},
                  {"merchant_private_key", keys_->privatePem},
                  {"merchant_private_key_file", ""}});
        for (const auto& [name, value] : c.settings) merchant({{name, value}});
        screen = openRecharge();
        platform::LogCapture log;
        pressAlone();
        auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "提示");
        EXPECT_EQ(alerts[0]->message(), "缺少partner或者seller或者私钥。");
        EXPECT_TRUE(alerts[0]->pressButton("确定"));
        EXPECT_EQ(log.lines(), std::vector<std::string>{"renewal: " + std::string(c.fault) + "; nothing is paid"});
    }
    std::filesystem::remove_all(keyFolder);
}

}  // namespace
}  // namespace tracker
