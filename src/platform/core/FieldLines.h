#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text form of the preference and keychain files: a header line, then one line per record
// with its fields separated by tabs. Backslash, tab, newline and carriage return inside a field
// are escaped, so any bytes survive; a line may end with LF or CR LF.
class FieldLines {
public:
    using Row = std::vector<std::string>;

    struct Decoded {
        std::vector<Row> rows;
        std::vector<std::size_t> badLines;  // numbered from 1, the header being line 1
    };

    static std::string encode(std::string_view header, const std::vector<Row>& rows);
    // Every row that reads whole: exactly `fields` fields, known escapes, ended by a newline. The
    // other lines, a header other than `header` and a cut-off last line are listed as bad.
    static Decoded decode(std::string_view text, std::string_view header, std::size_t fields);
};

}  // namespace platform
