/*
 * Tests a counter that starts at 0, hands out increasing numbers through next, and treats as
 * latest only the number handed out last.
 */
#include "platform/core/RequestCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestCounterTest, OnlyTheNewestRequestStaysLatest) {
    platform::RequestCounter requests;
    EXPECT_EQ(requests.latest(), 0u);
    const auto older = requests.next();
    EXPECT_TRUE(requests.isLatest(older));
    const auto newer = requests.next();
    EXPECT_LT(older, newer);
    EXPECT_EQ(requests.latest(), newer);
    EXPECT_FALSE(requests.isLatest(older));
    EXPECT_TRUE(requests.isLatest(newer));
    // The number is discarded, yet it still makes newer stale.
    requests.next();
    EXPECT_FALSE(requests.isLatest(newer));
}

}  // namespace
