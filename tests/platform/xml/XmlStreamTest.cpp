#include "platform/xml/XmlStream.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::xml {
namespace {

// Writes every event as a short line; stops at the element named "stop".
class Transcript final : public XmlStreamHandler {
public:
    std::string lines;

    bool startElement(std::string_view name) override {
        lines.append("<").append(name).append("\n");
        return name != "stop";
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
    EXPECT_EQ(transcript.lines, "<a\n<b\nt:1 \nt:&\nt: 2\n>\nc:<c>\no\no\nt:京\n>\n");
}

TEST(XmlStreamTest, EndsEarlyOnFaultsDocumentTypesAndRequest) {
    struct Case {
        const char* bytes;
        XmlStream::Outcome outcome;
    };
    const Case cases[] = {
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
        EXPECT_EQ(transcript.lines.find("x"), std::string::npos) << "no entity was expanded";
    }
}

}  // namespace
}  // namespace platform::xml
