#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "StandinServiceFixture.h"
#include "support/TestKeyPair.h"

namespace tracker::testing {
namespace {

// An SMS pack renewed as a person does it, the program run with a piped script against the
// stand-in service and its own payment kit.
class RenewalThroughTheShellTest : public StandinServiceFixture {
protected:
    RenewalThroughTheShellTest() {
        std::ofstream(keyFile) << merchant.privatePem;
        std::ofstream(kitKeyFile) << merchant.publicPem;
    }
    ~RenewalThroughTheShellTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(keyFolder, ignored);
    }

    ProgramRun renew(const std::string& steps) const {
        return runProgram(loginScript("demo", "demo123") +
                              "wait 3\ntype 请输入终端名 雅迪\ntap #1100\nwait 2\nrow 雅迪电动车\nwait 2\ntap #113\n"
                              "wait 2\nrow 0.5\nwait 1\n" +
                              steps,
                          {},
                          {{"TRACKER_MERCHANT_PARTNER", "2088000000000001"},
                           {"TRACKER_MERCHANT_SELLER", "shop@example.com"},
                           {"TRACKER_MERCHANT_SHOW_URL", "m.pay.example.com"},
                           {"TRACKER_MERCHANT_PRIVATE_KEY_FILE", keyFile.string()},
                           {"TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE", kitKeyFile.string()}});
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
    EXPECT_EQ(run.exitCode, 0) << run.output;

    std::string registration;
    for (const auto& request : server.requests()) {
        if (request.path == "/gpsAPI.asmx/clientPay") registration = request.query;
    }
    ASSERT_NE(registration.find("&price=20&"), std::string::npos) << registration;
    const auto at = registration.find("order_id=") + 9;
    const std::string tradeNumber = registration.substr(at, registration.find('&', at) - at);
    EXPECT_NE(run.output.find("payment: order " + tradeNumber + ", 20.00\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("payment: order " + tradeNumber + ", 1.00"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("sign="), std::string::npos) << run.output;
    EXPECT_NE(after(run.output, "show", run.output.find("> wait 2\n", run.output.find("> tap SMSTenNO.jpg\n")))
                  .find("支付成功！"),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace tracker::testing
