// Reads arbitrary bytes through the URL and HTML unescapers and the Base64 decoder; Base64 of
// valid UTF-8 must decode to what was encoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/StringExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tracker::StringExtensions;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)StringExtensions::URLDecodedString(text);
    (void)StringExtensions::stringByUnescapingFromURLQuery(text);
    (void)StringExtensions::unescapeHTML(text);
    (void)StringExtensions::stringByRemovingHTML(text);
    (void)StringExtensions::stringWithBase64String(text);
    if (StringExtensions::isValidUtf8(text)) {
        const auto encoded = StringExtensions::base64EncodedString(text);
        if (encoded && StringExtensions::stringWithBase64String(*encoded) != text) std::abort();
    }
    return 0;
}
