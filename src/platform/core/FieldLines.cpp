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
    FieldLines::Row row(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            row.emplace_back();
        } else if (c == '\r') {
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

std::optional<std::vector<FieldLines::Row>> FieldLines::decode(std::string_view text, std::string_view header,
                                                                size_t fields) {
    if (!text.starts_with(header) || text.size() == header.size() || text[header.size()] != '\n') {
        return std::nullopt;
    }
    text.remove_prefix(header.size() + 1);
    std::vector<Row> rows;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // a cut-off last line
        auto row = parseRow(text.substr(0, end), fields);
        if (!row) return std::nullopt;
        rows.push_back(std::move(*row));
        text.remove_prefix(end + 1);
    }
    return rows;
}

}  // namespace platform
