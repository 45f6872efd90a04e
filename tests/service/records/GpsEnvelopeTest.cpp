#include "service/records/GpsEnvelope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tracker {
namespace {

struct EnvelopeCase {
    const char* name;
    std::string body;
    std::optional<std::string> result;
    std::size_t items;
};

TEST(GpsEnvelopeTest, ResultAndItemsComeOnlyFromAGpsDocument) {
    const EnvelopeCase cases[] = {
        {"result without items", "<GPS><result>1</result></GPS>", "1", 0},
        {"items in order", "<GPS><result>1</result><item><a>1</a></item><item/><item/></GPS>", "1", 3},
        {"first result wins", "<GPS><result>0</result><result>1</result></GPS>", "0", 0},
        {"empty result", "<GPS><result/></GPS>", "", 0},
        {"no result element", "<GPS><item/></GPS>", std::nullopt, 1},
        {"white space between elements", "<?xml version=\"1.0\"?>\n<GPS>\n  <result>1</result>\n  <item/>\n</GPS>\n",
         "1", 1},
        {"other root", "<Other><result>1</result><item/></Other>", std::nullopt, 0},
        {"root is case-sensitive", "<gps><result>1</result></gps>", std::nullopt, 0},
        {"html error page", "<html><body><h1>502 Bad Gateway</h1></body></html>", std::nullopt, 0},
        {"not xml", "Service Unavailable", std::nullopt, 0},
        {"cut short", "<GPS><result>1</result><item>", std::nullopt, 0},
        {"empty body", "", std::nullopt, 0},
        {"declared encoding ignored", "<?xml version=\"1.0\" encoding=\"GBK\"?><GPS><result>北京</result></GPS>",
         "北京", 0},
        {"nested item is not an item of the root", "<GPS><result>1</result><x><item/></x></GPS>", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpsEnvelope envelope = GpsEnvelope::parse(c.body);
        EXPECT_EQ(envelope.result(), c.result);
        EXPECT_EQ(envelope.items().size(), c.items);
    }
}

TEST(GpsEnvelopeTest, ItemAnswersTextEmptyTextOrNoValue) {
    GpsEnvelope envelope = GpsEnvelope::parse(
        "<GPS><result>1</result><item>"
        "<vid>1234</vid><tname/><tName>Upper</tName><dup>first</dup><dup>second</dup>"
        "<mixed>a<b>c</b>d</mixed><cdata><![CDATA[x<y]]></cdata><escaped>a &amp; b</escaped>"
        "<spaced> kept </spaced><zh>京A·12345</zh>"
        "</item></GPS>");
    ASSERT_EQ(envelope.items().size(), 1u);
    const auto& item = envelope.items()[0];
    struct Tag {
        const char* tag;
        std::optional<std::string> text;
    };
    const Tag tags[] = {
        {"vid", "1234"},       {"tname", ""},        {"tName", "Upper"},     {"TNAME", std::nullopt},
        {"missing", std::nullopt}, {"dup", "first"}, {"mixed", "acd"},       {"cdata", "x<y"},
        {"escaped", "a & b"},  {"spaced", " kept "}, {"zh", "京A·12345"},
    };
    for (const auto& t : tags) {
        EXPECT_EQ(item.text(t.tag), t.text) << t.tag;
    }
}

TEST(GpsEnvelopeTest, ItemKeepsItsDocumentAfterTheEnvelopeIsGone) {
    std::vector<GpsEnvelope::Item> kept;
    {
        GpsEnvelope envelope = GpsEnvelope::parse("<GPS><result>1</result><item><sn>868</sn></item></GPS>");
        kept = envelope.items();
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text("sn"), "868");
}

}  // namespace
}  // namespace tracker
