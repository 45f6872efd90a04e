/*
 * Tests the StringExtensions text helpers: search counted in UTF-16 units, trimming, digests over
 * UTF-8 bytes, URL escaping and decoding, email and URL patterns, HTML escaping and stripping,
 * Base64, GUIDs and wrapped text size. Each test is independent and calls static functions on
 * plain strings.
 */
#include "util/StringExtensions.h"

#include <gtest/gtest.h>

#include <regex>

namespace tracker {
namespace {

TEST(StringExtensions, SearchCountsUtf16Units) {
    struct Case {
        std::string text, t;
        std::int64_t first, last;
    };
    // Positions count UTF-16 units, so each Chinese character is one unit and the emoji is two. An
    // empty search text gives -1 in both directions.
    const Case cases[] = {
        {"abcab", "ab", 0, 3},
        {"abcab", "x", -1, -1},
        {"abc", "", -1, -1},
        {"中文ab中文", "ab", 2, 2},
        {"\xF0\x9F\x98\x80x", "x", 2, 2},  // an emoji takes two units
        {"中文ab中文", "中文", 0, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::indexOf(c.text, c.t), c.first) << c.text << " / " << c.t;
        EXPECT_EQ(StringExtensions::lastIndexOf(c.text, c.t), c.last) << c.text << " / " << c.t;
        // hasString agrees with whether indexOf found a position.
        EXPECT_EQ(StringExtensions::hasString(c.text, c.t), c.first >= 0);
    }
}

TEST(StringExtensions, TrimRemovesWhiteSpaceAndLineBreaksAtBothEnds) {
    EXPECT_EQ(StringExtensions::Trim(" \n\t \r\n"), "");
    EXPECT_EQ(StringExtensions::Trim("  a b \n"), "a b");
    // The ideographic space and the no-break space at the ends are removed, while the inner blank
    // stays.
    EXPECT_EQ(StringExtensions::Trim("\xE3\x80\x80中 文\xC2\xA0"), "中 文");  // ideographic and no-break spaces
    EXPECT_EQ(StringExtensions::Trim("x"), "x");
}

TEST(StringExtensions, DigestsAreLowercaseOverUtf8Bytes) {
    EXPECT_EQ(StringExtensions::stringFromMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // An empty input gives nullopt instead of a digest.
    EXPECT_EQ(StringExtensions::stringFromMD5(""), std::nullopt);
    EXPECT_EQ(StringExtensions::stringFromMD5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    EXPECT_EQ(StringExtensions::SHA1Sum("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(StringExtensions::SHA1Sum("中文"), "7be2d2d20c106eee0836c9bc2b939890a78e8fb3");
    EXPECT_EQ(StringExtensions::SHA256Sum("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(StringExtensions::SHA256Sum("中文"), "72726d8818f693066ceb69afa364218b692e62ea92b385782363780f47529c21");
}

TEST(StringExtensions, UrlEscapingVariants) {
    const std::string text = "a b&c%/~中";
    EXPECT_EQ(StringExtensions::URLEncode(text), "a%20b%26c%25%2F~%E4%B8%AD");
    EXPECT_EQ(StringExtensions::URLEncodedParameterString(text), "a%20b%26c%%2F~%E4%B8%AD");
    // In query escaping a blank becomes '+' and '&' is escaped. Unescaping turns '+' back into a
    // blank.
    EXPECT_EQ(StringExtensions::stringByEscapingForURLQuery("a b&c"), "a+b%26c");
    EXPECT_EQ(StringExtensions::stringByEscapingForURLQuery("\r\n:=?%"), "%0D%0A%3A%3D%3F%25");
    EXPECT_EQ(StringExtensions::stringByUnescapingFromURLQuery("a+b%26c"), "a b&c");
    // Decoding undoes URLEncode, Chinese text included.
    EXPECT_EQ(StringExtensions::URLDecodedString(StringExtensions::URLEncode(text)), text);
}

TEST(StringExtensions, UrlDecodingRefusesBadEscapes) {
    // A cut escape sequence, a byte that is not valid UTF-8, a bare '%' or non-hex digits each
    // give nullopt.
    EXPECT_EQ(StringExtensions::URLDecodedString("%E4%B8"), std::nullopt);  // cut UTF-8 sequence
    EXPECT_EQ(StringExtensions::URLDecodedString("%FF"), std::nullopt);
    EXPECT_EQ(StringExtensions::URLDecodedString("100%"), std::nullopt);
    EXPECT_EQ(StringExtensions::URLDecodedString("%zz"), std::nullopt);
    // URLDecodedString leaves '+' as it is, unlike the query unescaping.
    EXPECT_EQ(StringExtensions::URLDecodedString("a+b"), "a+b");
}

TEST(StringExtensions, EmailAndUrlPatterns) {
    struct Case {
        std::string text;
        bool email, url;
    };
    // A quoted local part and a bracketed IP address count as email. Only http and https in any
    // letter case count as URLs, and the scheme needs a host after it.
    const Case cases[] = {
        {"someone@example.com", true, false},
        {"Some.One+tag@Example.COM", true, false},
        {"someone@", false, false},
        {"@example.com", false, false},
        {"\"quoted\"@example.com", true, false},
        {"\"quoted name\"@example.com", false, false},  // a blank is not among the quoted characters
        {"a@[192.168.0.1]", true, false},
        {"http://example.com/a-b/c.d?x=1&y=%20", false, true},
        {"HTTPS://Example.com", false, true},
        {"ftp://example.com", false, false},
        {"http://", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::isEmail(c.text), c.email) << c.text;
        EXPECT_EQ(StringExtensions::isURLString(c.text), c.url) << c.text;
    }
}

TEST(StringExtensions, HtmlEscapeUnescapeAndStrip) {
    const std::string text = "<a href=\"x\">Tom & 'Jerry'</a>";
    const auto escaped = StringExtensions::escapeHTML(text);
    // The characters <, >, " and & are escaped, while the apostrophe stays as it is.
    EXPECT_EQ(escaped, "&lt;a href=&quot;x&quot;&gt;Tom &amp; 'Jerry'&lt;/a&gt;");
    EXPECT_EQ(StringExtensions::unescapeHTML(escaped), text);
    EXPECT_EQ(StringExtensions::escapeHTML(""), "");

    EXPECT_EQ(StringExtensions::unescapeHTML("&&amp;"), "&&");
    // &#39; and &hellip; are decoded, while &nbsp; and a lone '&' are left unchanged.
    EXPECT_EQ(StringExtensions::unescapeHTML("&#39;&hellip;&nbsp;&"), "'\xE2\x80\xA6&nbsp;&");
    EXPECT_EQ(StringExtensions::unescapeHTML("&amp;lt;"), "&lt;");  // one pass only

    // Each tag is replaced by one blank, and a '<' with no closing '>' is kept.
    EXPECT_EQ(StringExtensions::stringByRemovingHTML("<b>bold</b>"), " bold ");
    EXPECT_EQ(StringExtensions::stringByRemovingHTML("a<br>b<br>c"), "a b c");
    EXPECT_EQ(StringExtensions::stringByRemovingHTML("1 < 2"), "1 < 2");
    EXPECT_EQ(StringExtensions::stringByRemovingHTML(""), "");
}

TEST(StringExtensions, Base64RoundTripAndRefusals) {
    // An empty input gives nullopt, and Chinese text is encoded over its UTF-8 bytes.
    EXPECT_EQ(StringExtensions::base64EncodedString(""), std::nullopt);
    EXPECT_EQ(StringExtensions::base64EncodedString("中文"), "5Lit5paH");
    EXPECT_EQ(StringExtensions::stringWithBase64String("5Lit5paH"), "中文");
    EXPECT_EQ(StringExtensions::stringWithBase64String("/w=="), std::nullopt);  // byte FF is no UTF-8
    EXPECT_EQ(StringExtensions::stringWithBase64String("!!"), std::nullopt);
}

TEST(StringExtensions, GuidIsUppercaseVersion4AndFresh) {
    const auto a = StringExtensions::createGUID();
    // The GUID is uppercase hex with version 4 and a variant digit of 8, 9, A or B. Two calls give
    // different values.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"))) << a;
    EXPECT_NE(a, StringExtensions::createGUID());
}

TEST(StringExtensions, TextSizeGrowsDownwardWithinTheWidth) {
    const auto oneLine = StringExtensions::textSize("中文", platform::ui::Font::system(14), 200);
    const auto wrapped = StringExtensions::textSize("中文中文中文中文中文中文中文中文", platform::ui::Font::system(14), 60);
    EXPECT_GT(oneLine.width, 0);
    // The wrapped text stays within 60 points and grows taller than one line instead of wider.
    EXPECT_LE(wrapped.width, 60);
    EXPECT_GT(wrapped.height, oneLine.height);
}

}  // namespace
}  // namespace tracker
