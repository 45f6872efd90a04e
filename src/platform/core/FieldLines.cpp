/*
 * Writes rows as tab-separated lines under a header line and reads them back. encode escapes
 * backslash, tab, newline and CR in each field so that one row stays on one line; decode undoes
 * that in parseRow and reports, by line number, each line it cannot take.
 */
#include "platform/core/FieldLines.h"

namespace platform {

namespace {

void escapeInto(std::string& out, std::string_view field) {
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::optional<FieldLines::Row> parseRow(std::string_view line, size_t fields) {
    // A row starts with one empty field and each tab opens another, so "a\tb" gives two fields and
    // an empty line gives one empty field.
    FieldLines::Row row(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            row.emplace_back();
        } else if (c == '\r') {
            // A raw CR is refused, as encode always escapes it.
            return std::nullopt;
        } else if (c != '\\') {
            row.back() += c;
        } else if (++i == line.size()) {
            return std::nullopt;
        } else {
            switch (line[i]) {
            case '\\': row.back() += '\\'; break;
            case 't': row.back() += '\t'; break;
            case 'n': row.back() += '\n'; break;
            case 'r': row.back() += '\r'; break;
            default: return std::nullopt;
            }
        }
    }
    if (row.size() != fields) return std::nullopt;
    return row;
}

}  // namespace

std::string FieldLines::encode(std::string_view header, const std::vector<Row>& rows) {
    std::string out(header);
    out += '\n';
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            escapeInto(out, row[i]);
        }
        out += '\n';
    }
    return out;
}

FieldLines::Decoded FieldLines::decode(std::string_view text, std::string_view header, std::size_t fields) {
    Decoded decoded;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A file edited elsewhere may end its lines with CR LF; a CR inside a field is escaped.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        // A cut-off last line is bad: its last field may be cut short too.
        const bool whole = end != std::string_view::npos;
        // The header is matched only on line one; a first line that differs is counted bad, not
        // read as a row.
        if (number == 1 && whole && line == header) continue;
        auto row = whole && number > 1 ? parseRow(line, fields) : std::nullopt;
        if (row) {
            decoded.rows.push_back(std::move(*row));
        } else {
            decoded.badLines.push_back(number);
        }
    }
    return decoded;
}

}  // namespace platform
