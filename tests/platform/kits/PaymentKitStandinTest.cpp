#include "platform/kits/PaymentKitStandin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/LogCapture.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/crypto/Digest.h"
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
class PaymentKitReturnTest : public ::testing::Test {
protected:
    PaymentKitReturnTest() {
        installMainLoop(loop);
        std::ofstream(keyFile) << keys.publicPem;
        Settings values;
        values.set("payment_kit_public_key_file", keyFile.string());
        installSettings(std::move(values));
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
        installMainLoop(nullptr);
        std::filesystem::remove_all(keyFolder);
    }
    std::string signedOrder(const std::string& text) const {
        const auto signature = crypto::rsaSha1Sign(keys.privatePem, text);
        std::string escaped;
        for (char c : crypto::base64Encode(*signature)) {
            escaped += c == '+' ? std::string("%2B") : c == '/' ? std::string("%2F") : c == '=' ? "%3D" : std::string(1, c);
        }
        return text + "&sign=\"" + escaped + "\"&sign_type=\"RSA\"";
    }

    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    support::TestKeyPair keys = support::TestKeyPair::generate();
    // In a folder of the user's own: a key in one anyone may write is not trusted.
    std::filesystem::path keyFolder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    std::filesystem::path keyFile = keyFolder / "kit.pem";
    std::shared_ptr<PaymentKitStandin> kit = std::make_shared<PaymentKitStandin>();
    std::vector<std::string> openedURLs;
    int logged = 0;
};

TEST_F(PaymentKitReturnTest, VerifiedOrderPaysWrongOrTamperedIsRefusedEachCalledOnce) {
    const std::string order = "partner=\"1\"&out_trade_no=\"20160512180000000001\"&total_fee=\"10.00\"";
    const std::string paid = signedOrder(order);
    std::string tampered = paid;
    tampered.replace(tampered.find("10.00"), 5, "0.01");
    struct Case {
        std::string text;
        const char* status;
    };
    const Case cases[] = {{paid, "9000"},
                          {tampered, "4000"},
                          {order, "4000"},
                          {paid.substr(0, paid.find("&sign=")) + "&sign=\"AAAA\"", "4000"}};
    for (const auto& c : cases) {
        std::vector<PaymentResult> results;
        LogCapture log;
        kit->payOrder(c.text, "trackerpay", [&](const PaymentResult& r) { results.push_back(r); });
        EXPECT_TRUE(results.empty());
        // The sheet's one line: the trade number and the fee as the order writes them, no signature.
        const std::string fee = c.text.find("0.01") != std::string::npos ? "0.01" : "10.00";
        EXPECT_EQ(log.lines(), std::vector<std::string>{"payment: order 20160512180000000001, " + fee});
        loop->runUntilIdle();
        ASSERT_EQ(results.size(), 1u) << c.status;
        EXPECT_EQ(results[0].at("resultStatus"), c.status);
        EXPECT_EQ(results[0].at("result"), "20160512180000000001");
        ASSERT_FALSE(openedURLs.empty());
        EXPECT_TRUE(openedURLs.back().starts_with("trackerpay://")) << openedURLs.back();
        // The same URL again names no pending order: only the application's own handling sees it.
        kit->processOrderWithPaymentResult(openedURLs.back(), [&](const PaymentResult&) { ++logged; });
        EXPECT_EQ(results.size(), 1u);
    }
    EXPECT_EQ(logged, 4);
}

// A key file that is no file is refused at once: the order is answered, not waited on.
TEST_F(PaymentKitReturnTest, AKeyFileThatIsAFifoRefusesTheOrderAtOnce) {
    LogCapture log;
    std::filesystem::remove(keyFile);
    ASSERT_EQ(::mkfifo(keyFile.c_str(), 0600), 0);
    std::vector<PaymentResult> results;
    kit->payOrder(signedOrder("out_trade_no=\"1\""), "trackerpay", [&](const PaymentResult& r) { results.push_back(r); });
    loop->runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].at("resultStatus"), "4000");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"payment: order 1, ",
                                                     "key file: " + keyFile.string() + " is not a regular file; not used"}));
}

}  // namespace
}  // namespace platform::kits
