// Reads arbitrary bytes as a preferences and as a keychain file; whatever reads back whole must
// write and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/FieldLines.h"

namespace {

void check(std::string_view text, std::string_view header, std::size_t fields) {
    const auto decoded = platform::FieldLines::decode(text, header, fields);
    const auto again = platform::FieldLines::decode(platform::FieldLines::encode(header, decoded.rows), header, fields);
    if (again.rows != decoded.rows || !again.badLines.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, "tracker preferences 1", 2);
    check(text, "tracker keychain 1", 3);
    return 0;
}
