#include "devices/Order.h"

#include <gtest/gtest.h>

#include "devices/OrderSigner.h"
#include "platform/crypto/Digest.h"
#include "support/TestKeyPair.h"
#include "util/StringExtensions.h"

namespace tracker {
namespace {

TEST(OrderTest, RendersSetFieldsInTheirOrderQuotedAndUnescaped) {
    Order order;
    order.partner = "2088000000000001";
    order.seller = "shop@example.com";
    order.tradeNO = "20160512180000123456";
    order.productName = "短信充值";
    order.amount = "10.00";
    order.notifyURL = "http://127.0.0.1:8089/payzfb.aspx";
    order.service = "mobile.securitypay.pay";
    order.paymentType = std::string("1");
    order.inputCharset = "utf-8";
    order.itBPay = "30m";
    order.showUrl = "m.pay.example.com";
    EXPECT_EQ(order.description(),
              "partner=\"2088000000000001\"&seller_id=\"shop@example.com\"&out_trade_no=\"20160512180000123456\""
              "&subject=\"短信充值\"&total_fee=\"10.00\"&notify_url=\"http://127.0.0.1:8089/payzfb.aspx\""
              "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\""
              "&show_url=\"m.pay.example.com\"");
}

TEST(OrderTest, UnsetLeavesNoTraceEmptyRendersQuotesExtrasFollow) {
    Order order;
    EXPECT_EQ(order.description(), "");
    order.productDescription = "";
    order.appID = "a&b";
    order.extraParams = {{"z", "1"}, {"a", "2"}};
    EXPECT_EQ(order.description(), "body=\"\"&app_id=\"a&b\"&a=\"2\"&z=\"1\"");
}

class OrderSignerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keys_ = new support::TestKeyPair(support::TestKeyPair::generate()); }
    static void TearDownTestSuite() { delete keys_; }
    static support::TestKeyPair* keys_;
};
support::TestKeyPair* OrderSignerTest::keys_ = nullptr;

TEST_F(OrderSignerTest, SignatureVerifiesAndIsAppendedEscapedAndQuoted) {
    const OrderSigner signer{platform::Secret(keys_->privatePem)};
    EXPECT_TRUE(signer.canSign());
    const std::string text = "partner=\"1\"&subject=\"短信充值\"";
    const auto escaped = signer.signString(text);
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->find_first_of("+/="), std::string::npos);
    const auto base64 = StringExtensions::URLDecodedString(*escaped);
    ASSERT_TRUE(base64);
    EXPECT_EQ(StringExtensions::percentEscaped(*base64, ""), *escaped);
    const auto signature = platform::crypto::base64Decode(*base64);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(platform::crypto::rsaSha1Verify(keys_->publicPem, text, *signature));
    EXPECT_EQ(signer.signedOrder(text), text + "&sign=\"" + *escaped + "\"&sign_type=\"RSA\"");
}

TEST_F(OrderSignerTest, EscapesEveryBase64PunctuationMark) {
    // Some order number gives a signature whose base64 holds each of "+", "/" and "=".
    const OrderSigner signer{platform::Secret(keys_->privatePem)};
    bool sawPlus = false, sawSlash = false;
    for (int i = 0; i < 64 && !(sawPlus && sawSlash); ++i) {
        const std::string text = "out_trade_no=\"" + std::to_string(i) + "\"";
        const auto escaped = signer.signString(text);
        ASSERT_TRUE(escaped);
        const std::string base64 = *StringExtensions::URLDecodedString(*escaped);
        sawPlus = sawPlus || base64.find('+') != std::string::npos;
        sawSlash = sawSlash || base64.find('/') != std::string::npos;
        EXPECT_EQ(base64.find('+') != std::string::npos, escaped->find("%2B") != std::string::npos);
        EXPECT_EQ(base64.find('/') != std::string::npos, escaped->find("%2F") != std::string::npos);
        // A 1024-bit signature is 128 bytes: its base64 always ends in one "=".
        EXPECT_TRUE(escaped->ends_with("%3D") && !escaped->ends_with("%3D%3D")) << *escaped;
    }
    EXPECT_TRUE(sawPlus && sawSlash);
}

TEST_F(OrderSignerTest, UnreadableOrMissingKeySignsNothing) {
    for (const char* key : {"", "not a key", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"}) {
        const OrderSigner signer{platform::Secret(key)};
        EXPECT_FALSE(signer.canSign()) << key;
        EXPECT_EQ(signer.signedOrder("partner=\"1\""), std::nullopt) << key;
    }
}

}  // namespace
}  // namespace tracker
