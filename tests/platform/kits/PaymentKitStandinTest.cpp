#include "platform/kits/PaymentKitStandin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/LogCapture.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/crypto/Digest.h"
#include "platform/ui/Button.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/KitSheet.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/TestKeyPair.h"

namespace platform::kits {
namespace {

TEST(PaymentKitStandinTest, OnlyAURLCarryingAResultStatusIsAPaymentResult) {
    const auto paid = PaymentKitStandin::resultOf("trackerpay://safepay/?resultStatus=9000&memo=%E6%88%90%E5%8A%9F&result=a%3Db%26c");
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->at("resultStatus"), "9000");
    EXPECT_EQ(paid->at("memo"), "成功");
    EXPECT_EQ(paid->at("result"), "a=b&c");

    const char* others[] = {"trackerpay://safepay/", "other://x?memo=1", "x?resultStatus", "x?%zz=1&memo=%"};
    for (const char* url : others) EXPECT_FALSE(PaymentKitStandin::resultOf(url)) << url;

    int calls = 0;
    PaymentKitStandin kit;
    kit.processOrderWithPaymentResult("other://x", [&](const PaymentResult&) { ++calls; });
    kit.processOrderWithPaymentResult("p://r?resultStatus=6001", [&](const PaymentResult& r) {
        ++calls;
        EXPECT_EQ(r.at("resultStatus"), "6001");
    });
    EXPECT_EQ(calls, 1);
}

// The kit pays against the public key file of its setting and answers by the return URL, which
// the application hands back to the installed kit.
class PaymentKitReturnTest : public support::KeyWindowFixture {
protected:
    PaymentKitReturnTest() {
        std::ofstream(keyFile) << keys.publicPem;
        set({{"payment_kit_public_key_file", keyFile.string()}});
        installPaymentKit(kit);
        installApplicationOpener([this](const std::string& url) {
            openedURLs.push_back(url);
            paymentKit().processOrderWithPaymentResult(url, [this](const PaymentResult&) { ++logged; });
        });
    }
    ~PaymentKitReturnTest() override {
        installApplicationOpener(nullptr);
        installPaymentKit(nullptr);
        installSettings(Settings());
        std::filesystem::remove_all(keyFolder);
    }
    static void set(std::initializer_list<std::pair<std::string_view, std::string>> values) {
        Settings changed = settings();
        for (const auto& [name, value] : values) changed.set(name, value);
        installSettings(std::move(changed));
    }
    std::string signedOrder(const std::string& text) const {
        const auto signature = crypto::rsaSha1Sign(keys.privatePem, text);
        std::string escaped;
        for (char c : crypto::base64Encode(*signature)) {
            escaped += c == '+' ? std::string("%2B") : c == '/' ? std::string("%2F") : c == '=' ? "%3D" : std::string(1, c);
        }
        return text + "&sign=\"" + escaped + "\"&sign_type=\"RSA\"";
    }
    // Hands the order to the kit and lets its sheet run out: the results it gave.
    std::vector<PaymentResult> payThrough(const std::string& order) {
        std::vector<PaymentResult> results;
        kit->payOrder(order, "trackerpay", [&results](const PaymentResult& r) { results.push_back(r); });
        loop->runUntilIdle();
        loop->advance(PaymentKitStandin::kSheetTime);
        return results;
    }
    static std::shared_ptr<ui::KitSheet> sheet() { return ui::topKeyWindowOverlay<ui::KitSheet>(); }

    support::TestKeyPair keys = support::TestKeyPair::generate();
    // In a folder of the user's own: a key in one anyone may write is not trusted.
    std::filesystem::path keyFolder = support::TestKeyPair::keyFolder();
    std::filesystem::path keyFile = keyFolder / "kit.pem";
    std::shared_ptr<PaymentKitStandin> kit = std::make_shared<PaymentKitStandin>();
    std::vector<std::string> openedURLs;
    int logged = 0;
    const std::string order = "partner=\"1\"&out_trade_no=\"20160512180000000001\"&total_fee=\"10.00\"";
};

constexpr const char* kNotVerified =
    "payment kit: the order's signature does not verify with the key of payment_kit_public_key_file; the order is "
    "refused";

// A verified order gets the status the setting names; one that is not verified is refused whatever
// is set. The result comes once, when the sheet goes, and the kit's line carries it.
TEST_F(PaymentKitReturnTest, AnOrderGetsTheSetOutcomeOnlyWhenItsSignatureVerifies) {
    const std::string paid = signedOrder(order);
    std::string tampered = paid;
    tampered.replace(tampered.find("10.00"), 5, "0.01");
    struct Case {
        std::string text;
        const char* outcome;
        const char* status;
        const char* memo;
    };
    const Case cases[] = {{paid, "9000", "9000", "处理成功"},
                          {paid, "8000", "8000", "正在处理中"},
                          {paid, "6001", "6001", "用户中途取消"},
                          {paid, "4000", "4000", "订单支付失败"},
                          {tampered, "9000", "4000", "订单支付失败"},
                          {tampered, "6001", "4000", "订单支付失败"},
                          {order, "8000", "4000", "订单支付失败"},
                          {paid.substr(0, paid.find("&sign=")) + "&sign=\"AAAA\"", "9000", "4000", "订单支付失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " " + c.text.substr(c.text.find("total_fee")));
        set({{"payment_kit_outcome", c.outcome}});
        std::vector<PaymentResult> results;
        LogCapture log;
        kit->payOrder(c.text, "trackerpay", [&](const PaymentResult& r) { results.push_back(r); });
        loop->runUntilIdle();
        loop->advance(PaymentKitStandin::kSheetTime - std::chrono::milliseconds(1));
        EXPECT_TRUE(results.empty());
        // The sheet shows the trade number and the fee as the order writes them, no signature.
        const std::string fee = c.text.find("0.01") != std::string::npos ? "0.01" : "10.00";
        ASSERT_TRUE(sheet());
        EXPECT_EQ(ui::describeOverlay(*sheet()), "payment sheet: order 20160512180000000001, " + fee);
        // An order that does not verify says so at once; the key stays off the log.
        std::vector<std::string> lines;
        if (c.text != paid) lines.push_back(kNotVerified);
        EXPECT_EQ(log.lines(), lines);

        loop->advance(std::chrono::milliseconds(1));
        EXPECT_FALSE(sheet());
        lines.push_back("payment: order 20160512180000000001, " + fee + ": " + c.status);
        EXPECT_EQ(log.lines(), lines);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].at("resultStatus"), c.status);
        EXPECT_EQ(results[0].at("memo"), c.memo);
        EXPECT_EQ(results[0].at("result"), "20160512180000000001");
        ASSERT_FALSE(openedURLs.empty());
        EXPECT_TRUE(openedURLs.back().starts_with("trackerpay://")) << openedURLs.back();
        // The same URL again names no pending order: only the application's own handling sees it.
        kit->processOrderWithPaymentResult(openedURLs.back(), [&](const PaymentResult&) { ++logged; });
        EXPECT_EQ(results.size(), 1u);
    }
    EXPECT_EQ(logged, static_cast<int>(std::size(cases)));
}

// While the sheet is up nothing of the application can be touched, and the driver names it as
// what covers the screen.
TEST_F(PaymentKitReturnTest, TheSheetCoversTheApplicationUntilTheResult) {
    int taps = 0;
    auto button = std::make_shared<ui::Button>(ui::Rect{20, 20, 100, 40});
    button->setTitle("确认充值");
    button->addTarget(ui::ControlEvent::TouchUpInside, [&taps](ui::Control&) { ++taps; });
    window->addSubview(button);
    ui::UiDriver driver;
    LogCapture log;

    kit->payOrder(signedOrder(order), "trackerpay", nullptr);
    loop->runUntilIdle();
    EXPECT_FALSE(driver.tap(button));
    EXPECT_EQ(driver.coverOver(*button), sheet());
    loop->advance(PaymentKitStandin::kSheetTime);
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(taps, 1);

    // A kit that goes away takes its sheet along and answers nothing.
    std::vector<PaymentResult> results;
    kit->payOrder(signedOrder(order), "trackerpay", [&](const PaymentResult& r) { results.push_back(r); });
    loop->runUntilIdle();
    ASSERT_TRUE(sheet());
    installPaymentKit(nullptr);
    kit.reset();
    EXPECT_FALSE(sheet());
    loop->advance(PaymentKitStandin::kSheetTime);
    EXPECT_TRUE(results.empty());
}

// Without a public key every order is refused, and the log names the setting at fault, never its
// value.
TEST_F(PaymentKitReturnTest, AMissingOrKeylessKeyRefusesEveryOrderNamingTheSetting) {
    const std::string noKey = "payment kit: payment_kit_public_key_file holds no public key; the order is refused";
    const std::string paid = signedOrder(order);
    const auto expectRefused = [&](const std::vector<std::string>& lines) {
        LogCapture log;
        const auto results = payThrough(paid);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].at("resultStatus"), "4000");
        auto expected = lines;
        expected.push_back("payment: order 20160512180000000001, 10.00: 4000");
        EXPECT_EQ(log.lines(), expected);
    };
    set({{"payment_kit_public_key_file", ""}});
    expectRefused({"payment kit: payment_kit_public_key_file is not set; the order is refused"});

    set({{"payment_kit_public_key_file", keyFile.string()}});
    std::ofstream(keyFile) << "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
    expectRefused({noKey});
    std::ofstream(keyFile, std::ios::trunc).flush();
    expectRefused({noKey});
    // A key file that is no file is refused at once: the order is answered, not waited on.
    std::filesystem::remove(keyFile);
    ASSERT_EQ(::mkfifo(keyFile.c_str(), 0600), 0);
    expectRefused({"key file: " + keyFile.string() + " is not a regular file; not used", noKey});

}

// The outcome as a user gives it in the environment: trimmed as the file's values are, and a value
// that is no status named when the settings are read and paying nothing.
TEST_F(PaymentKitReturnTest, AnOutcomeThatIsNoStatusIsNamedAtStartAndPaysNothing) {
    const std::string paid = signedOrder(order);
    struct Case {
        std::string outcome;
        const char* status;
    };
    const Case cases[] = {{"abc", "4000"}, {"", "4000"}, {std::string(100000, '9'), "4000"}, {"90000", "4000"},
                          {" 8000 ", "8000"}, {"\t6001", "6001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.outcome.substr(0, 10) << "'");
        const std::map<std::string, std::string> variables{
            {"TRACKER_CONFIG_DIR", keyFolder.string()},
            {"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", keyFile.string()},
            {"TRACKER_PAYMENT_KIT_OUTCOME", c.outcome}};
        LogCapture log;
        installSettings(Settings::load([&](const std::string& name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional(it->second);
        }));
        const bool refused = std::string_view(c.status) == "4000";
        EXPECT_EQ(log.lines(), refused ? std::vector<std::string>{"settings: TRACKER_PAYMENT_KIT_OUTCOME: "
                                                                  "payment_kit_outcome needs one of 9000, 8000, 6001 "
                                                                  "and 4000; every order is refused (4000)"}
                                       : std::vector<std::string>{});
        log.clear();
        const auto results = payThrough(paid);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].at("resultStatus"), c.status);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"payment: order 20160512180000000001, 10.00: " +
                                                        std::string(c.status)});
    }
}

}  // namespace
}  // namespace platform::kits
