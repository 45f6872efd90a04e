/*
 * Tests two percent decoders: each valid "%XX" (hex in either case) becomes one byte, and "+" is
 * kept. The lenient one leaves a malformed "%" as text, while the strict one refuses the whole
 * text.
 */
#include "platform/core/PercentDecoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

TEST(PercentDecodingTest, AStrayPercentStaysOrRefusesTheWholeText) {
    struct Case {
        const char* text;
        std::string decoded;
        std::optional<std::string> strictly;
    };
    const Case cases[] = {
        {"a%20b%2Bc+d", "a b+c+d", "a b+c+d"},
        {"%E5%8C%97%e4%ba%ac", "北京", "北京"},
        {"%00", std::string(1, '\0'), std::string(1, '\0')},
        {"100%", "100%", std::nullopt},
        {"%4", "%4", std::nullopt},
        {"%4g%41", "%4gA", std::nullopt},
        {"%%41", "%A", std::nullopt},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentDecoded(c.text), c.decoded) << c.text;
        EXPECT_EQ(strictlyPercentDecoded(c.text), c.strictly) << c.text;
    }
}

}  // namespace
}  // namespace platform
