// Reads arbitrary bytes as a picture shown to the code scanner: a PNG that decodes is searched
// for codes, whole and in a region, as the album and the camera search it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/kits/CodeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::kits::CodeType;
    const auto picture = platform::ui::Image::fromPng(std::string_view(reinterpret_cast<const char*>(data), size));
    // Pictures larger than a camera's frame only slow the search down.
    if (!picture || picture->pixelWidth() > 1200 || picture->pixelHeight() > 1200) return 0;
    platform::kits::CodeReader::read(*picture, {CodeType::QR});
    platform::kits::CodeReader::read(*picture, {CodeType::QR, CodeType::EAN13, CodeType::EAN8, CodeType::Code128},
                                     platform::ui::Rect{picture->pixelWidth() / 4.0, picture->pixelHeight() / 4.0,
                                                        picture->pixelWidth() / 2.0, picture->pixelHeight() / 2.0});
    return 0;
}
