#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "StandinServiceFixture.h"
#include "support/TestKeyPair.h"
#include "shell/ShellSession.h"

namespace tracker::testing {
namespace {

// An SMS pack renewed as a person does it, the program run with a piped script against the
// stand-in service and its own payment kit.
class RenewalThroughTheShellTest : public StandinServiceFixture {
protected:
    RenewalThroughTheShellTest() {
        std::ofstream(keyFile) << merchant.privatePem;
        std::ofstream(kitKeyFile) << merchant.publicPem;
        std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ~RenewalThroughTheShellTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(keyFolder, ignored);
    }

    // Opens the renewal screen of 雅迪电动车 and runs the steps there; the settings given replace
    // the merchant's and the kit's.
    ProgramRun renew(const std::string& steps, const std::map<std::string, std::string>& settings = {}) const {
        std::map<std::string, std::string> environment{
            {"TRACKER_MERCHANT_PARTNER", "2088000000000001"},
            {"TRACKER_MERCHANT_SELLER", "shop@example.com"},
            {"TRACKER_MERCHANT_SHOW_URL", "m.pay.example.com"},
            {"TRACKER_MERCHANT_PRIVATE_KEY_FILE", keyFile.string()},
            {"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", kitKeyFile.string()}};
        for (const auto& [name, value] : settings) environment[name] = value;
        return runProgram(loginScript("demo", "demo123") +
                              "wait 3\ntype 请输入终端名 雅迪\ntap #1100\nwait 2\nrow 雅迪电动车\nwait 2\ntap #113\n"
                              "wait 2\nrow 0.5\nwait 1\n" +
                              steps,
                          {}, environment);
    }
    // The trade number of the last order registered.
    std::string lastTradeNumber() const {
        std::string registration;
        for (const auto& request : server.requests()) {
            if (request.path == "/gpsAPI.asmx/clientPay") registration = request.query;
        }
        const auto at = registration.find("order_id=");
        if (at == std::string::npos) return {};
        return registration.substr(at + 9, registration.find('&', at + 9) - at - 9);
    }

    support::TestKeyPair merchant = support::TestKeyPair::generate();
    // Key files are trusted only in a folder no one else may write.
    std::filesystem::path keyFolder = support::TestKeyPair::keyFolder();
    std::filesystem::path keyFile = keyFolder / "merchant.pem";
    std::filesystem::path kitKeyFile = keyFolder / "kit.pem";
};

// The 1 yuan pack tapped while the 20 yuan order is being registered: the kit's sheet shows the
// registered trade number with the registered amount.
TEST_F(RenewalThroughTheShellTest, APackTappedWhileTheOrderIsRegisteredIsNotWhatIsPaid) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    // The registration's answer is held back, so the next tap lands before it as a quick finger's would.
    server.route("/gpsAPI.asmx/clientPay", [this](const standin::ReceivedRequest& request) {
        auto reply = service.answer(request);
        reply.delay = std::chrono::milliseconds(300);
        return reply;
    });
    const ProgramRun run = renew("tap SMSTwoHundredNO.jpg\ntap 确认充值\ntap SMSTenNO.jpg\nwait 2\nshow\n");
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << run.output;

    std::string registration;
    for (const auto& request : server.requests()) {
        if (request.path == "/gpsAPI.asmx/clientPay") registration = request.query;
    }
    ASSERT_NE(registration.find("&price=20&"), std::string::npos) << registration;
    const std::string tradeNumber = lastTradeNumber();
    EXPECT_NE(run.output.find("payment: order " + tradeNumber + ", 20.00: 9000\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("payment: order " + tradeNumber + ", 1.00"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("sign="), std::string::npos) << run.output;
    EXPECT_NE(after(run.output, "show", run.output.find("> wait 2\n", run.output.find("> tap SMSTenNO.jpg\n")))
                  .find("支付成功！"),
              std::string::npos)
        << run.output;
}

// Each outcome the kit can give, paid through the shell: while the kit's sheet covers the screen
// `back` is refused naming it; when it goes the kit's line carries the status and the screen shows
// its result (none for a refusal, which frees the screen for another try).
TEST_F(RenewalThroughTheShellTest, EachOutcomeOfTheKitShowsItsResultAfterTheSheet) {
    struct Case {
        const char* outcome;
        const char* dialog;          // the payment result dialog, or none
        bool closes;                 // its OK leaves the screen
    };
    const Case cases[] = {{"9000", "支付成功！", true},
                          {"8000", "支付结果确认中...", false},
                          {"6001", "取消支付", true},
                          {"4000", nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        const ProgramRun run = renew("tap 确认充值\nwait 1\nback\nwait 2\nalert OK\n",
                                     {{"TRACKER_PAYMENT_KIT_OUTCOME", c.outcome}});
        EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << run.output;
        const std::string sheet = "payment sheet: order " + lastTradeNumber() + ", 10.00";
        // The registration's answer may come while the tap runs or during the wait after it.
        const auto tap = run.output.find("> tap 确认充值\n");
        const auto sheetShown = run.output.find("\n" + sheet + "\n", tap);
        EXPECT_LT(sheetShown, run.output.find("> back\n", tap)) << run.output;
        EXPECT_NE(after(run.output, "back").find("the back button cannot be pressed now: covered by " + sheet),
                  std::string::npos)
            << run.output;

        const std::string result = after(run.output, "wait 2", run.output.find("> back"));
        EXPECT_NE(result.find("gone: " + sheet), std::string::npos) << result;
        EXPECT_NE(result.find("payment: order " + lastTradeNumber() + ", 10.00: " + c.outcome + "\n"),
                  std::string::npos)
            << result;
        const std::string ok = after(run.output, "alert OK");
        if (c.dialog) {
            EXPECT_NE(result.find("alert [tag " + std::string(c.closes ? "3" : "2") + "]: 支付结果 / " + c.dialog +
                                  " {OK}"),
                      std::string::npos)
                << result;
            EXPECT_EQ(ok.find("screen: 充值中心") == std::string::npos && ok.find("screen: ") != std::string::npos,
                      c.closes)
                << ok;
        } else {
            EXPECT_EQ(result.find("alert"), std::string::npos) << result;
            EXPECT_NE(result.find("~ button: 确认充值 #5"), std::string::npos) << result;
            EXPECT_NE(ok.find("no alert is shown"), std::string::npos) << ok;
        }
    }
}

// A merchant key file without a key and a kit without its public key: the log names the setting
// at fault, never what it holds.
TEST_F(RenewalThroughTheShellTest, AKeylessMerchantFileOrAKitWithoutKeyIsNamedInTheLog) {
    const auto keyless = keyFolder / "keyless.pem";
    std::ofstream(keyless) << "not a key\n";
    std::filesystem::permissions(keyless, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ProgramRun run = renew("tap 确认充值\nwait 1\n", {{"TRACKER_MERCHANT_PRIVATE_KEY_FILE", keyless.string()}});
    EXPECT_NE(after(run.output, "tap 确认充值").find("alert: 提示 / 缺少partner或者seller或者私钥。 {确定}"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("renewal: merchant_private_key_file holds no private key; nothing is paid\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("not a key"), std::string::npos) << run.output;

    run = renew("tap 确认充值\nwait 3\n", {{"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", ""}});
    EXPECT_NE(run.output.find("payment kit: payment_kit_public_key_file is not set; the order is refused\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("payment: order " + lastTradeNumber() + ", 10.00: 4000\n"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace tracker::testing
