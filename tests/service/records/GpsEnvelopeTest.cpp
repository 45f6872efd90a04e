/*
 * Checks which raw bodies GpsEnvelope::parse turns into a result string and a list of root-level
 * item elements, and which give neither. Each item is queried by child tag through text(), and one
 * test compares those answers with what platform::xml::XmlDocument reads from the same bytes, so
 * the two readers must agree on entities, CDATA, comments and mixed content. A failed parse is
 * expected to give no result and zero items, even when items came before the fault. Items copied
 * out must stay readable after their envelope is destroyed.
 */
#include "service/records/GpsEnvelope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/xml/XmlDocument.h"

namespace tracker {
namespace {

// One table row: the body, the result parse should report (nullopt when there is none), and how
// many items it should hold.
struct EnvelopeCase {
    const char* name;
    std::string body;
    std::optional<std::string> result;
    std::size_t items;
};

// The UTF-8 byte-order mark, which many web stacks put first.
const std::string kMark = "\xEF\xBB\xBF";

// The ASCII text as UTF-16LE.
std::string utf16le(std::string_view ascii) {
    std::string out;
    // Appends each character and then a zero byte, the little-endian two-byte form; e.g. "<G"
    // becomes the four bytes '<', 0, 'G', 0. This holds only for ASCII, which is all the callers
    // pass.
    for (char c : ascii) out += {c, '\0'};
    return out;
}

TEST(GpsEnvelopeTest, ResultAndItemsComeOnlyFromAGpsDocument) {
    // The rows show that a result and items come only from a complete, well-formed document whose
    // root is exactly GPS. Any parse fault, including one after several items or an expansion too
    // large, gives nullopt and 0 rather than a partial list. Items counts direct children of the
    // root only. The first result element is the one reported, and the declared encoding is
    // ignored, so the bytes come back as written.
    const EnvelopeCase cases[] = {
        {"byte-order mark", kMark + "<GPS><result>1</result><item><sn>1</sn></item></GPS>", "1", 1},
        {"byte-order mark and declaration",
         kMark + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<GPS><result>1</result><item/><item/></GPS>", "1", 2},
        {"byte-order mark and a document type (read by the tree)",
         kMark + "<?xml version=\"1.0\"?><!DOCTYPE GPS><GPS><result>1</result><item/></GPS>", "1", 1},
        {"byte-order mark and markup in a field (read by the tree)",
         kMark + "<GPS><result>1</result><item><sn>1<b/></sn></item></GPS>", "1", 1},
        {"UTF-16 after its mark", "\xFF\xFE" + utf16le("<GPS><result>1</result></GPS>"), std::nullopt, 0},
        {"UTF-16 without a mark", utf16le("<?xml version=\"1.0\"?><GPS><result>1</result></GPS>"), std::nullopt, 0},
        {"a mark that is not the first bytes", "\n" + kMark + "<GPS><result>1</result></GPS>", std::nullopt, 0},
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
        {"tags crossed inside a field", "<GPS><result>1</result><item><sn><b>1</sn></b></item></GPS>", std::nullopt, 0},
        {"fault after many items", "<GPS><result>1</result><item/><item/><item><sn>1</sn></item><item>&bad;</item></GPS>",
         std::nullopt, 0},
        {"undeclared entity", "<GPS><result>&nbsp;</result></GPS>", std::nullopt, 0},
        {"text after the root", "<GPS><result>1</result></GPS>tail", std::nullopt, 0},
        {"document type with a well-formed body", "<!DOCTYPE GPS><GPS><result>1</result><item/></GPS>", "1", 1},
        {"entities expanding past every bound",
         "<!DOCTYPE GPS [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<GPS><result>1</result><item><sn>&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"
         "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;</sn></item></GPS>",
         std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpsEnvelope envelope = GpsEnvelope::parse(c.body);
        // result() is compared as an optional, so "empty result" (an empty string) and "no result
        // element" (no value) stay distinct.
        EXPECT_EQ(envelope.result(), c.result);
        EXPECT_EQ(envelope.items().size(), c.items);
    }
}

// One item shows that text() has three kinds of answer: the element's text, an empty string for an
// empty element such as tname, and nullopt when no child has that exact, case-sensitive tag. A
// duplicate tag gives its first element, and mixed content joins its text pieces ("a<b>c</b>d"
// reads "acd"). CDATA and &amp; are decoded, and surrounding blanks and non-ASCII bytes are kept.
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

// The text a tree of the same bytes gives for each child element of the first item.
std::optional<std::string> treeText(const std::string& body, std::string_view tag) {
    auto parsed = platform::xml::XmlDocument::parse(body);
    // get_if gives null when parse returned its error alternative instead of a document, and that
    // is read as no value.
    const auto* document = std::get_if<platform::xml::XmlDocument>(&parsed);
    if (document == nullptr) return std::nullopt;
    const auto field = document->root().firstChild("item").firstChild(tag);
    if (!field) return std::nullopt;
    return field.text();
}

// Wraps each fragment in one item and compares text("f") with treeText on the same bytes. This
// covers character references, CDATA beside blanks, whitespace-only content, nested f elements,
// comments, processing instructions and long runs. For "<g>" both sides must give nullopt.
TEST(GpsEnvelopeTest, ItemTextsAreWhatTheTreeReads) {
    // Each body is one item; its first "f" element is compared with the tree's reading.
    const std::string bodies[] = {
        "<f>a &amp; b &lt;c&gt; &quot;&apos;</f>",
        "<f>&#x4EAC;&#65;&#32;</f>",
        "<f><![CDATA[x<y]]></f>",
        "<f>a<![CDATA[ b ]]> c</f>",
        "<f> <![CDATA[x]]></f>",
        "<f>\n  <![CDATA[x]]>\n</f>",
        "<f> &amp; <![CDATA[x]]></f>",
        "<f><![CDATA[ ]]> <![CDATA[x]]></f>",
        "<f xml:space=\"preserve\"> <![CDATA[x]]></f>",
        "<f>   </f>",
        "<f> &amp;</f>",
        "<f>a<f>nested</f>b</f>",
        "<f> <spe>5</spe> </f><spe>7</spe>",
        "<f>a<!-- note -->b</f>",
        "<f> <!-- note --> </f>",
        "<f>a<?pi x?>b</f>",
        "<f>" + std::string(1000, ' ') + "<![CDATA[x]]></f>",
        "<f>" + std::string(700, 'x') + "&amp;" + std::string(700, 'y') + "</f>",
        "<f>京A·12345</f>",
        "<f/><f>second</f>",
        "<g>no such field</g>",
    };
    for (const auto& inner : bodies) {
        SCOPED_TRACE(inner);
        const std::string body = "<GPS><result>1</result><item>" + inner + "</item></GPS>";
        GpsEnvelope envelope = GpsEnvelope::parse(body);
        ASSERT_EQ(envelope.items().size(), 1u);
        EXPECT_EQ(envelope.items()[0].text("f"), treeText(body, "f"));
    }
}

// Internal entities from the document type expand in both result and item fields. The SYSTEM
// entity contributes no text, so sn reads "xy", and the parse still succeeds.
TEST(GpsEnvelopeTest, DocumentTypeEntitiesExpandAndExternalOnesAreNeverRead) {
    GpsEnvelope envelope = GpsEnvelope::parse(
        "<!DOCTYPE GPS [<!ENTITY who \"京A\"><!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
        "<GPS><result>&who;</result><item><tname>&who;·1</tname><sn>x&secret;y</sn></item></GPS>");
    EXPECT_EQ(envelope.result(), "京A");
    ASSERT_EQ(envelope.items().size(), 1u);
    EXPECT_EQ(envelope.items()[0].text("tname"), "京A·1");
    EXPECT_EQ(envelope.items()[0].text("sn"), "xy");
}

TEST(GpsEnvelopeTest, ItemKeepsItsDocumentAfterTheEnvelopeIsGone) {
    std::vector<GpsEnvelope::Item> kept;
    {
        GpsEnvelope envelope = GpsEnvelope::parse("<GPS><result>1</result><item><sn>868</sn></item></GPS>");
        // Copies the items out of a scope whose envelope is then destroyed. Reading "868"
        // afterwards shows that an Item stays readable on its own.
        kept = envelope.items();
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text("sn"), "868");
}

}  // namespace
}  // namespace tracker
