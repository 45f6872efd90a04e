#include "shared/NewerAnswers.h"

#include <gtest/gtest.h>

namespace tracker {
namespace {

TEST(NewerAnswersTest, ARepeatedReadTakesEveryAnswerNewerThanTheLastTaken) {
    NewerAnswers answers;
    const auto first = answers.next();
    const auto second = answers.next();
    const auto third = answers.next();
    // The second answers while the third is still out, then the first arrives late.
    EXPECT_TRUE(answers.take(second));
    EXPECT_FALSE(answers.take(first));
    EXPECT_TRUE(answers.take(third));
    EXPECT_FALSE(answers.take(third));
}

TEST(NewerAnswersTest, OnlyTheNewestRequestIsLatest) {
    NewerAnswers answers;
    const auto older = answers.next();
    EXPECT_TRUE(answers.isLatest(older));
    const auto newer = answers.next();
    EXPECT_FALSE(answers.isLatest(older));
    EXPECT_TRUE(answers.isLatest(newer));
}

}  // namespace
}  // namespace tracker
