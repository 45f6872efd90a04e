#include "shell/ProgramUsage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

namespace tracker::shell {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An argument refused is named with its control characters escaped: it cannot act on the
// terminal that shows the refusal.
TEST(ProgramUsageTest, ARefusedArgumentIsNamedSafely) {
    const std::vector<std::string_view> arguments{"--help", "\x1b]0;owned\x07\x1b[2J"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ProgramUsage::answer(arguments, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("tracker: unknown argument \"\\x1b]0;owned\\x07\\x1b[2J\"\n"));
    EXPECT_THAT(err.str(), Not(HasSubstr("\x1b")));
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace tracker::shell
