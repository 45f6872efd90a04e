/*
 * Parses property-list XML into PlistValue trees and checks dictionary order, array items, texts
 * and the inputs that give no value.
 */
#include "platform/xml/PlistValue.h"

#include <gtest/gtest.h>

namespace platform::xml {
namespace {

// Entries keep document order, not key order. A key with no value after it is dropped, and an
// integer is read back as its text.
TEST(PlistValueTest, ReadsDictionariesInDocumentOrderArraysAndTexts) {
    const auto list = PlistValue::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>乙</key><array><string>b &amp; c</string><string></string><integer>7</integer></array>
  <key>甲</key><dict/>
  <key>lost</key>
</dict></plist>)");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->kind(), PlistValue::Kind::Dictionary);
    ASSERT_EQ(list->entries().size(), 2u);
    EXPECT_EQ(list->entries()[0].first, "乙");
    EXPECT_EQ(list->entries()[1].first, "甲");
    const auto& items = list->find("乙")->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text(), "b & c");
    EXPECT_EQ(items[1].text(), "");
    EXPECT_EQ(items[2].text(), "7");
    EXPECT_EQ(list->find("甲")->kind(), PlistValue::Kind::Dictionary);
    EXPECT_EQ(list->find("lost"), nullptr);
}

TEST(PlistValueTest, BytesThatAreNoPropertyListGiveNone) {
    // Empty bytes, an unclosed plist, a dictionary without a plist root and a plist with no value
    // all parse to nothing.
    for (const char* bytes : {"", "<plist>", "<dict><key>a</key><string>b</string></dict>", "<plist version=\"1.0\"/>"}) {
        EXPECT_FALSE(PlistValue::parse(bytes)) << bytes;
    }
}

}  // namespace
}  // namespace platform::xml
