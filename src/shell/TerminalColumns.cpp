/*
 * Walks UTF-8 text one code point at a time with ICU, summing the columns each takes at a
 * terminal.
 */
#include "shell/TerminalColumns.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace tracker::shell {

std::size_t terminalColumns(std::string_view text) {
    std::size_t columns = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // U8_NEXT gives a negative value for ill-formed bytes, so they take no column, as controls
        // and marks do.
        if (c < 0x20 || u_charType(c) == U_NON_SPACING_MARK) continue;
        const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
    }
    return columns;
}

}  // namespace tracker::shell
