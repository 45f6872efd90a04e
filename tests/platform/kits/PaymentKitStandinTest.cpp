#include "platform/kits/PaymentKitStandin.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::kits
