/*
 * Scans a device name byte by byte, stepping one byte over plain ASCII and three over a CJK
 * ideograph. The first byte that starts neither ends the scan with true, so spaces, two- and
 * four-byte sequences, stray continuation bytes and ideographs outside the block all count as
 * special.
 */
#include "standin/DeviceNames.h"

#include <cstddef>

namespace tracker::standin {

namespace {

bool plainAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// An ideograph of the CJK Unified Ideographs block is three UTF-8 bytes, U+4E00 to U+9FFF.
bool ideographAt(std::string_view name, std::size_t at) {
    // The check needs bytes at, at+1 and at+2; a sequence cut short by the end of the name is not
    // an ideograph.
    if (at + 2 >= name.size()) return false;
    const auto lead = static_cast<unsigned char>(name[at]);
    const auto second = static_cast<unsigned char>(name[at + 1]);
    const auto third = static_cast<unsigned char>(name[at + 2]);
    if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return false;
    // For example, E4 B8 AD gives (0x4 << 12) | (0x38 << 6) | 0x2D = 0x4E2D, inside the block.
    const unsigned codePoint = ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
    return codePoint >= 0x4E00 && codePoint <= 0x9FFF;
}

}  // namespace

bool DeviceNames::holdsASpecialSymbol(std::string_view name) {
    // An empty name counts as holding a special symbol.
    if (name.empty()) return true;
    for (std::size_t at = 0; at < name.size();) {
        if (plainAscii(static_cast<unsigned char>(name[at]))) {
            ++at;
        } else if (ideographAt(name, at)) {
            at += 3;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace tracker::standin
