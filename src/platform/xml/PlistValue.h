#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

// A value of an XML property list: a dictionary whose keys keep their document order, an array,
// or a text (a string, and any other scalar element as its text content).
class PlistValue {
public:
    enum class Kind { Text, Array, Dictionary };
    using Entries = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default;

    // The value inside the document's <plist>; none for bytes that are no XML property list.
    static std::optional<PlistValue> parse(std::string_view bytes);

    Kind kind() const { return kind_; }
    // Empty unless a text.
    const std::string& text() const { return text_; }
    // Empty unless an array.
    const std::vector<PlistValue>& items() const { return items_; }
    // Empty unless a dictionary.
    const Entries& entries() const { return entries_; }
    // The first entry of the key in a dictionary; null when there is none.
    const PlistValue* find(std::string_view key) const;

private:
    friend class PlistReader;

    Kind kind_ = Kind::Text;
    std::string text_;
    std::vector<PlistValue> items_;
    Entries entries_;
};

}  // namespace platform::xml
