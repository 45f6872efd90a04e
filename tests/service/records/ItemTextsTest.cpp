/*
 * Exercises ItemTexts, which is built by a fixed call order: startItem opens an item, startField
 * opens a field under a tag, and append adds text to the open field. It is read back through
 * itemCount, through forEachField, which visits a tag id and its text, and through tagName, which
 * maps the id back to its string.
 */
#include "service/records/ItemTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tracker {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Flattens one item into (tag name, text) pairs in visit order, so whole items compare with ==.
Fields fieldsOf(const ItemTexts& texts, std::size_t item) {
    Fields fields;
    texts.forEachField(item, [&](std::uint32_t tag, std::string_view text) {
        fields.emplace_back(std::string(texts.tagName(tag)), std::string(text));
    });
    return fields;
}

// Items of every size, texts arriving in pieces, across the blocks' ends: each reads back whole.
TEST(ItemTextsTest, EveryItemReadsBackAsWrittenWhereverItsBlockEnded) {
    constexpr const char* kTags[] = {"spe", "dir", "gpstime", "lat", "lon", "nowtime"};
    std::vector<Fields> written;
    ItemTexts texts;
    for (int i = 0; i < 3000; ++i) {
        Fields item;
        // Field counts cycle from 0 to 6 and text lengths stay below 500; e.g. item 10 has 3
        // fields, and its field 1 is (370+1)%500 = 371 bytes long.
        const int fieldCount = i % 7;
        for (int f = 0; f < fieldCount; ++f) {
            item.emplace_back(kTags[f], std::string((i * 37 + f) % 500, static_cast<char>('a' + f)));
        }
        if (i == 1500) item.emplace_back("big", std::string(3 * 1024 * 1024, 'z'));  // larger than any block
        texts.startItem();
        for (const auto& [tag, text] : item) {
            ASSERT_TRUE(texts.startField(tag));
            for (std::size_t at = 0; at < text.size(); at += 97) {
                ASSERT_TRUE(texts.append(std::string_view(text).substr(at, 97)));
            }
            EXPECT_EQ(texts.lastText(), text);
        }
        written.push_back(std::move(item));
    }
    ASSERT_EQ(texts.itemCount(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fieldsOf(texts, i), written[i]);
    }
}

TEST(ItemTextsTest, EmptyItemsAndEmptyFieldsKeepTheirPlace) {
    ItemTexts texts;
    texts.startItem();
    // The first item stays fieldless. Field a is closed with no append, so it reads back as an
    // empty string.
    texts.startItem();
    ASSERT_TRUE(texts.startField("a"));
    ASSERT_TRUE(texts.startField("b"));
    ASSERT_TRUE(texts.append("x"));
    ASSERT_EQ(texts.itemCount(), 2u);
    EXPECT_EQ(fieldsOf(texts, 0), Fields{});
    EXPECT_EQ(fieldsOf(texts, 1), (Fields{{"a", ""}, {"b", "x"}}));
}

}  // namespace
}  // namespace tracker
