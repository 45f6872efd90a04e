#pragma once

#include <string_view>

namespace platform::xml {

// Documents are read as UTF-8 whatever they declare, without a conversion pass: left to detect
// the encoding, libxml2 takes UTF-8 as it stands and skips its byte-order mark, and
// XML_PARSE_IGNORE_ENC keeps it from switching on the declaration. Only the first bytes could
// still make it convert: a UTF-16 or UCS-4 mark or pattern, or EBCDIC. Bytes that start so would
// not be well formed as UTF-8, so they are refused before parsing.
bool startsInAnotherEncoding(std::string_view bytes);

}  // namespace platform::xml
