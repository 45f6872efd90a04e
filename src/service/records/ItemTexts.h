#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/records/TagFields.h"

namespace tracker {

// The items of a form-route answer as texts: for each item, its child elements' names and complete
// texts in document order. All texts share one buffer and every name is kept once, with the
// record fields it fills.
class ItemTexts {
public:
    struct Field {
        std::uint32_t tag;
        std::uint32_t begin;
        std::uint32_t size;
    };

    // Room for this many characters of text, so the buffer is allocated once.
    void reserve(std::size_t chars) { chars_.reserve(chars); }
    void startItem() { itemStarts_.push_back(static_cast<std::uint32_t>(fields_.size())); }
    // The number of a field name, kept at its first sight.
    std::uint32_t tagNumber(std::string_view tag);
    // A new child element of the last item, named by its tag's number; its text starts empty.
    void startField(std::uint32_t tag) { fields_.push_back({tag, static_cast<std::uint32_t>(chars_.size()), 0}); }
    void startField(std::string_view tag) { startField(tagNumber(tag)); }
    // Adds to the last field's text; no when the texts would pass 4 GiB, which an answer never
    // reaches.
    bool append(std::string_view piece);
    std::string_view lastText() const { return text(fields_.back()); }

    std::size_t itemCount() const { return itemStarts_.size(); }
    std::span<const Field> fields(std::size_t item) const;
    std::string_view tag(const Field& field) const { return tags_[field.tag].name; }
    TagFields tagFields(const Field& field) const { return tags_[field.tag].fields; }
    std::string_view text(const Field& field) const { return std::string_view(chars_).substr(field.begin, field.size); }

private:
    struct Tag {
        std::string name;
        TagFields fields;
    };

    std::string chars_;
    std::deque<Tag> tags_;  // a deque keeps the names where they are, for the keys below
    std::unordered_map<std::string_view, std::uint32_t> tagNumbers_;
    std::vector<Field> fields_;
    std::vector<std::uint32_t> itemStarts_;
};

}  // namespace tracker
