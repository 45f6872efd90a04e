/*
 * Asks libxml2 to detect the encoding from at most the first four bytes, and reports whether it
 * found one other than UTF-8; finding none counts as UTF-8.
 */
#include "platform/xml/Utf8Start.h"

#include <libxml/encoding.h>

#include <algorithm>

namespace platform::xml {

bool startsInAnotherEncoding(std::string_view bytes) {
    // libxml2 detects the encoding from this many bytes.
    constexpr std::size_t kDetected = 4;
    const xmlCharEncoding found = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                        static_cast<int>(std::min(bytes.size(), kDetected)));
    return found != XML_CHAR_ENCODING_NONE && found != XML_CHAR_ENCODING_UTF8;
}

}  // namespace platform::xml
