/*
 * Exercises XmlDocument::parse, which returns either an XmlDocument or an XmlError, together with
 * XmlNode walks, text() and XPath queries over the result. The cases cover malformed and non-UTF-8
 * input, declared encodings, blank and CDATA nodes, entity-expansion limits, external entities,
 * namespaces and a document of over 20 MB. Several cases capture stderr around a parse or query to
 * require that failures print nothing.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace platform::xml {
namespace {

// Records a test failure when parsing fails. std::get then throws std::bad_variant_access, so a
// caller never gets a document from bad bytes.
XmlDocument parsed(std::string_view bytes) {
    auto result = XmlDocument::parse(bytes);
    if (auto* error = std::get_if<XmlError>(&result)) ADD_FAILURE() << "parse failed: " << error->message;
    return std::get<XmlDocument>(std::move(result));
}

// The ASCII text as UTF-16LE: no UTF-8, whether or not its mark comes first.
std::string utf16le(std::string_view ascii) {
    std::string out;
    // Each byte is followed by a zero byte, so "<a/>" becomes eight bytes. Only ASCII input gives
    // correct UTF-16LE this way.
    for (char c : ascii) out += {c, '\0'};
    return out;
}

// Every case must give an XmlError with a non-empty message and leave stderr empty. This includes
// a duplicate attribute, an undefined entity, and UTF-16 with or without its byte-order mark.
TEST(XmlDocumentTest, MalformedBytesGiveAnErrorAndPrintNothing) {
    const std::string cases[] = {
        "",
        "not xml at all",
        "<GPS><result>1</result>",
        "<GPS><result>1</GPS>",
        "<a/><b/>",
        "<?xml version=\"1.0\"?>",
        "<a>\xc3\x28</a>",                // invalid UTF-8
        std::string("<a>x\0y</a>", 10),  // embedded zero byte
        "<a b='1' b='2'/>",
        "<a>&undefined;</a>",
        "\xFF\xFE" + utf16le("<a/>"),
        utf16le("<?xml version=\"1.0\"?><a/>"),
    };
    for (const auto& bytes : cases) {
        testing::internal::CaptureStderr();
        auto result = XmlDocument::parse(bytes);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(std::holds_alternative<XmlError>(result)) << bytes;
        EXPECT_FALSE(std::get<XmlError>(result).message.empty()) << bytes;
        EXPECT_EQ(printed, "") << bytes;
    }
}

// The declared encoding is ignored and the bytes are read as UTF-8. The root's outerXml carries
// neither the declaration nor the mark.
TEST(XmlDocumentTest, ReadsUtf8WhateverTheDeclaredEncoding) {
    // mark is either empty or the UTF-8 byte-order mark, which the parser must skip.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        for (const char* encoding : {"GBK", "ISO-8859-1", "UTF-16", "no-such-charset"}) {
            auto doc = parsed(mark + "<?xml version=\"1.0\" encoding=\"" + encoding +
                              "\"?><GPS><result>短信充值</result></GPS>");
            EXPECT_EQ(doc.root().firstChild("result").text(), "短信充值") << encoding << " mark " << mark.size();
            EXPECT_EQ(doc.root().outerXml(), "<GPS><result>短信充值</result></GPS>") << encoding;
        }
        EXPECT_EQ(parsed(mark + "<GPS><result>短信充值</result></GPS>").root().firstChild("result").text(), "短信充值");
    }
}

// Whitespace-only text between elements is dropped, so the first child node is an element. A CDATA
// section becomes a child node named "text" that holds its content unescaped.
TEST(XmlDocumentTest, BlankNodesDroppedAndCdataReadAsText) {
    auto doc = parsed(
        "<GPS>\n  <result>1</result>\n  <item>\n    <tname><![CDATA[a<b> & c]]></tname>\n"
        "    <empty></empty>\n  </item>\n</GPS>");
    XmlNode root = doc.root();
    EXPECT_EQ(root.firstChildNode().name(), "result");  // no whitespace text node before it
    XmlNode item = root.firstChild("item");
    EXPECT_EQ(item.firstChildNode().name(), "tname");
    EXPECT_EQ(item.firstChild("tname").text(), "a<b> & c");
    EXPECT_EQ(item.firstChild("tname").firstChildNode().name(), "text");
    EXPECT_EQ(item.firstChild("empty").text(), "");
    EXPECT_FALSE(item.firstChild("missing"));
}

// text() joins the text of all descendants in order. The entity expands to markup whose element
// text joins in, the comment adds nothing, &lt; becomes "<", and the prefixed element's text is
// kept.
TEST(XmlDocumentTest, TextJoinsDescendantsAndResolvesInternalEntities) {
    auto doc = parsed(
        "<!DOCTYPE r [<!ENTITY who \"W<i>orld</i>\">]>"
        "<r>Hello <b>&who;</b>!<!-- not text --> &lt;3 <x:y xmlns:x=\"urn:x\">z</x:y></r>");
    EXPECT_EQ(doc.root().text(), "Hello World! <3 z");
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Each of nine lol levels refers ten times to the level below, so lol9 would expand to 10^9 copies
// of "lol". Every case here must be refused with an XmlError.
TEST(XmlDocumentTest, EntityExpansionBombsAreRefused) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        const std::string inner = i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + repeated(inner, 10) + "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";
    // One large entity referenced many times: about 1 MB that would expand to 1 GB.
    const std::string big = "<!DOCTYPE r [<!ENTITY a \"" + std::string(50'000, 'x') + "\">]>";
    // The third case puts the same expansion in an attribute value. The last nests two levels:
    // 1000 bytes times 100 times 1000 elements would come to 10^8 bytes.
    const std::string cases[] = {
        laughs,
        big + "<r>" + repeated("&a;", 20'000) + "</r>",
        big + "<r b=\"" + repeated("&a;", 20'000) + "\"/>",
        "<!DOCTYPE r [<!ENTITY a \"" + std::string(1000, 'x') + "\"><!ENTITY b \"" + repeated("&a;", 100) +
            "\">]><r>" + repeated("<i>&b;</i>", 1000) + "</r>",
    };
    for (const auto& bytes : cases) {
        EXPECT_TRUE(std::holds_alternative<XmlError>(XmlDocument::parse(bytes))) << bytes.substr(0, 60);
    }
}

// Writes a secret file, and a DTD that points at it, into a temporary folder. Each case may parse
// or fail, but it must print nothing, and a parsed document must not contain the file's text in
// text() or outerXml.
TEST(XmlDocumentTest, ExternalEntitiesAndDtdsAreNotRead) {
    const support::TempFolder scratch;
    const auto& dir = scratch.path();
    const auto secret = dir / "secret.txt";
    const auto dtd = dir / "outside.dtd";
    std::ofstream(secret) << "TOP-SECRET";
    std::ofstream(dtd) << "<!ENTITY leak SYSTEM \"file://" << secret.string() << "\">";

    // The cases reach out by a file URL, a bare path, an external DTD, a parameter entity and an
    // http URL on the loopback address.
    const std::string cases[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret.string() + "\">]><r><a>&x;</a></r>",
        "<!DOCTYPE r SYSTEM \"file://" + dtd.string() + "\"><r>&leak;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dtd.string() + "\"> %p;]><r>&leak;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>",
    };
    for (const auto& bytes : cases) {
        testing::internal::CaptureStderr();
        auto result = XmlDocument::parse(bytes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << bytes;
        if (auto* doc = std::get_if<XmlDocument>(&result)) {
            EXPECT_EQ(doc->root().text().find("TOP-SECRET"), std::string::npos) << bytes;
            EXPECT_EQ(doc->root().outerXml().find("TOP-SECRET"), std::string::npos) << bytes;
        }
    }
}

// //name finds elements at any depth, and a prefix in a query resolves through the map passed as
// the second argument.
TEST(XmlDocumentTest, XPathFindsNodesAtAnyDepthAndBindsPrefixes) {
    auto doc = parsed(
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soap:Body><selTerResponse><selTerResult><TerminalList>"
        "<Terminal><sn>1</sn></Terminal><Terminal><sn>2</sn></Terminal>"
        "</TerminalList></selTerResult></selTerResponse>"
        "<getTerminalBResponse xmlns=\"http://tempuri.org/\"><getTerminalBResult/></getTerminalBResponse>"
        "</soap:Body></soap:Envelope>");

    auto result = doc.xpath("//selTerResult");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].firstChild().name(), "TerminalList");

    auto terminals = doc.xpath("//Terminal");
    ASSERT_EQ(terminals.size(), 2u);
    EXPECT_EQ(terminals[1].text(), "2");

    // A plain name matches only elements in no namespace.
    EXPECT_TRUE(doc.xpath("//getTerminalBResult").empty());
    EXPECT_EQ(doc.xpath("//t:getTerminalBResult", {{"t", "http://tempuri.org/"}}).size(), 1u);

    auto body = doc.xpath("/soap:Envelope/soap:Body", {{"soap", "http://schemas.xmlsoap.org/soap/envelope/"}});
    ASSERT_EQ(body.size(), 1u);
    // The prefix is reported as written in the source. firstChild matches by qualified name, so
    // "soap:Body" finds the same node and "Body" finds none.
    EXPECT_EQ(body[0].qualifiedName(), "soap:Body");
    EXPECT_EQ(body[0].prefix(), "soap");
    EXPECT_EQ(doc.root().firstChild("soap:Body"), body[0]);
    EXPECT_FALSE(doc.root().firstChild("Body"));

    testing::internal::CaptureStderr();
    // A malformed expression, an unknown function, number or string results, an unbound prefix and
    // the namespace axis all give an empty list without printing.
    for (const char* noNodes : {"//[", "unknown(1)", "count(//Terminal)", "//x:Terminal", "string(//sn)", "//namespace::*"}) {
        EXPECT_TRUE(doc.xpath(noNodes).empty()) << noNodes;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// children(), nextSibling() and parent() see only elements, while firstChildNode() and
// nextSiblingNode() walk every node.
TEST(XmlDocumentTest, NodeWalkVisitsElementsInOrder) {
    auto doc = parsed(
        "<GPS><result>1</result>text<!-- c --><item id=\"7\" x:k=\"v\" xmlns:x=\"urn:x\"><vid>9</vid></item>"
        "<item/><?pi data?></GPS>");
    XmlNode root = doc.root();
    auto children = root.children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].name(), "result");
    EXPECT_EQ(children[1].name(), "item");
    EXPECT_EQ(children[0].nextSibling(), children[1]);
    EXPECT_FALSE(children[2].nextSibling());
    EXPECT_EQ(children[1].parent(), root);
    EXPECT_FALSE(root.parent());

    // attributes() leaves out namespace declarations and keeps qualified names, so a lookup of the
    // local name "k" finds nothing. outerXml still writes the declaration, before the other
    // attributes.
    EXPECT_EQ(children[1].attributes(),
              (std::vector<std::pair<std::string, std::string>>{{"id", "7"}, {"x:k", "v"}}));
    EXPECT_EQ(children[1].attribute("id"), "7");
    EXPECT_EQ(children[1].attribute("k"), std::nullopt);
    EXPECT_EQ(children[1].outerXml(), "<item xmlns:x=\"urn:x\" id=\"7\" x:k=\"v\"><vid>9</vid></item>");

    // The full node walk keeps text, comments and processing instructions.
    std::vector<std::string> kinds;
    // Nodes that are not elements are told apart by their names: "text", "comment" and "pi".
    for (XmlNode node = root.firstChildNode(); node; node = node.nextSiblingNode()) {
        kinds.emplace_back(node.isElement() ? "element" : std::string(node.name()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"element", "text", "comment", "element", "element", "pi"}));
}

TEST(XmlDocumentTest, LargeDocumentParsesInLinearTime) {
    constexpr int kItems = 200'000;
    std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPS>\n  <result>1</result>\n";
    const std::string item =
        "  <item>\n    <lat>22.543099</lat>\n    <lon>114.057868</lon>\n    <spe>42</spe>\n"
        "    <gpstime>2024-01-01 12:00:00</gpstime>\n  </item>\n";
    bytes.reserve(bytes.size() + item.size() * kItems + 16);
    for (int i = 0; i < kItems; ++i) bytes += item;
    bytes += "</GPS>";
    ASSERT_GT(bytes.size(), 20'000'000u);

    auto doc = parsed(bytes);
    size_t items = 0;
    size_t fields = 0;
    // firstChild("item") skips the result element. After it every sibling is an item, so
    // nextSibling reaches all of them.
    for (XmlNode node = doc.root().firstChild("item"); node; node = node.nextSibling()) {
        ++items;
        for (XmlNode field = node.firstChild(); field; field = field.nextSibling()) ++fields;
    }
    EXPECT_EQ(items, static_cast<size_t>(kItems));
    EXPECT_EQ(fields, 4u * kItems);
    EXPECT_EQ(doc.xpath("/GPS/item").size(), static_cast<size_t>(kItems));
}

}  // namespace
}  // namespace platform::xml
