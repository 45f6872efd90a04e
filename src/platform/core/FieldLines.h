#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text form of the preference and keychain files: a header line, then one line per record
// with its fields separated by tabs. Backslash, tab, newline and carriage return inside a field
// are escaped, so any bytes survive.
class FieldLines {
public:
    using Row = std::vector<std::string>;

    static std::string encode(std::string_view header, const std::vector<Row>& rows);
    // The rows, or nothing when the text is not a complete file of this header with rows of
    // exactly `fields` fields.
    static std::optional<std::vector<Row>> decode(std::string_view text, std::string_view header, size_t fields);
};

}  // namespace platform
