/*
 * Drives XmlStream::read, which reports elements, text pieces, CDATA and other nodes to an
 * XmlStreamHandler and returns an Outcome. A handler returning false ends the read as stopped;
 * faults give notWellFormed, and any document type gives documentType. The handlers here record
 * events as lines, or collect each element's name number and joined text.
 */
#include "platform/xml/XmlStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::xml {
namespace {

// Writes every event as a short line; stops at the element named "stop".
class Transcript final : public XmlStreamHandler {
public:
    std::string lines;

    bool startElement(XmlName name) override {
        lines.append("<").append(name.local).append("\n");
        // The start line is written before false is returned, so "stop" still appears in the
        // transcript.
        return name.local != "stop";
    }
    bool endElement() override {
        lines += ">\n";
        return true;
    }
    bool text(std::string_view piece) override {
        lines += "t:" + std::string(piece) + "\n";
        return true;
    }
    bool cdata(std::string_view piece) override {
        lines += "c:" + std::string(piece) + "\n";
        return true;
    }
    bool otherNode() override {
        lines += "o\n";
        return true;
    }
};

TEST(XmlStreamTest, ReportsContentInOrderWithReferencesResolved) {
    Transcript transcript;
    EXPECT_EQ(XmlStream::read("<?xml version=\"1.0\" encoding=\"GBK\"?><a x=\"1\"><p:b xmlns:p=\"urn:x\">1 &amp; 2</p:b>"
                              "<![CDATA[<c>]]><!-- n --><?pi d?>京</a>",
                              transcript),
              XmlStream::Outcome::read);
    // The &amp; reference arrives as its own piece between "1 " and " 2". Attributes give no
    // event, b loses its prefix, the comment and the processing instruction each give one "o", and
    // the GBK declaration does not change how the last character is read.
    EXPECT_EQ(transcript.lines, "<a\n<b\nt:1 \nt:&\nt: 2\n>\nc:<c>\no\no\nt:京\n>\n");
}

// The ASCII text as UTF-16LE.
std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) out += {c, '\0'};
    return out;
}

// A UTF-8 mark is accepted even under a UTF-16 declaration. Any document type, internal or
// external, ends the read, and the stop element ends it before the broken tail.
TEST(XmlStreamTest, ReadsAfterAMarkAndEndsEarlyOnFaultsDocumentTypesAndRequest) {
    struct Case {
        std::string bytes;
        XmlStream::Outcome outcome;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF<a/>", XmlStream::Outcome::read},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", XmlStream::Outcome::read},
        // Bytes that start as another encoding would be converted: they are no UTF-8 document.
        {"\xFF\xFE" + utf16le("<a/>"), XmlStream::Outcome::notWellFormed},
        {utf16le("<?xml version=\"1.0\"?><a/>"), XmlStream::Outcome::notWellFormed},
        {"<a><b></a>", XmlStream::Outcome::notWellFormed},
        {"<a>&undeclared;</a>", XmlStream::Outcome::notWellFormed},
        {"", XmlStream::Outcome::notWellFormed},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", XmlStream::Outcome::documentType},
        {"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", XmlStream::Outcome::documentType},
        {"<a><stop/><broken></a>", XmlStream::Outcome::stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Transcript transcript;
        EXPECT_EQ(XmlStream::read(c.bytes, transcript), c.outcome);
        // The internal entity would expand to "x", and no element name here contains that letter,
        // so its absence shows no expansion reached the handler.
        EXPECT_EQ(transcript.lines.find("x"), std::string::npos) << "no entity was expanded";
    }
}

// Keeps each element's number and its text as one piece, whatever pieces the parser gave.
class ElementTexts final : public XmlStreamHandler {
public:
    std::vector<std::size_t> numbers;
    std::vector<std::string> texts;

    bool startElement(XmlName name) override {
        numbers.push_back(name.index);
        // emplace_back returns the new string, so '=' follows the local name in that element's
        // entry.
        texts.emplace_back(name.local).push_back('=');
        return true;
    }
    bool endElement() override { return true; }
    bool text(std::string_view piece) override {
        // Text goes to the most recently started element, which equals an element's own text only
        // while no text follows a child's end.
        texts.back() += piece;
        return true;
    }
    bool cdata(std::string_view piece) override { return text(piece); }
    bool otherNode() override { return true; }
};

TEST(XmlStreamTest, NamesAreNumberedByFirstSight) {
    ElementTexts elements;
    ASSERT_EQ(XmlStream::read("<a><b/><p:c xmlns:p=\"urn:x\"/><b/><c/><a/></a>", elements), XmlStream::Outcome::read);
    // Numbers follow local names in order of first sight (a 0, b 1, c 2), and p:c shares c's
    // number.
    EXPECT_EQ(elements.numbers, (std::vector<std::size_t>{0, 1, 2, 1, 2, 0}));
}

TEST(XmlStreamTest, ADocumentOfManyChunksReadsWholeOrFailsAtItsEnd) {
    // Texts of varying length, so that chunk ends fall inside names, texts and references.
    std::string body = "<r>";
    std::vector<std::string> expected{"r="};
    for (int i = 0; i < 30000; ++i) {
        const std::string text = "京" + std::string(static_cast<std::size_t>(i % 17), 'x') + std::to_string(i);
        // Each odd element is an e ending in &amp;, which is expected back as "&".
        body += i % 2 ? "<e>" + text + "&amp;</e>" : "<f>" + text + "</f>";
        expected.push_back((i % 2 ? "e=" + text + "&" : "f=" + text));
    }
    ASSERT_GT(body.size(), 4u * 64 * 1024);
    ElementTexts whole;
    EXPECT_EQ(XmlStream::read(body + "</r>", whole), XmlStream::Outcome::read);
    EXPECT_EQ(whole.texts, expected);
    // The first child f is the second name seen and gets 1. The last child, i = 29999, is an e,
    // the third name, and gets 2.
    EXPECT_EQ(whole.numbers[1], 1u);
    EXPECT_EQ(whole.numbers.back(), 2u);

    // A missing end tag, an element after the root or a wrong end tag, all at the very end, still
    // give notWellFormed.
    for (const std::string& end : {std::string(), std::string("</r><x/>"), std::string("</s>")}) {
        ElementTexts cut;
        EXPECT_EQ(XmlStream::read(body + end, cut), XmlStream::Outcome::notWellFormed) << end;
    }
}

}  // namespace
}  // namespace platform::xml
