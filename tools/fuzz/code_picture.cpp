// Reads arbitrary bytes as a picture shown to the code scanner, searched for codes whole and in
// a region, as the album and the camera search it. Bytes that start like a PNG file are decoded
// as every picture from outside is; any others are made into a grey picture, so that the search
// always runs: byte 0 is its width less one (1 to 256 pixels), byte 1 how often each pixel is
// repeated across and down (1 to 4 times, from its two low bits), then the grey of each pixel,
// row by row (at most 256 rows; an unfinished last row is left out).
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/kits/CodeReader.h"

namespace {

using platform::ui::Image;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::optional<Image> greyPicture(const uint8_t* data, size_t size) {
    if (size < 3) return std::nullopt;
    const int width = data[0] + 1;
    const int repeat = (data[1] & 3) + 1;
    const int height = static_cast<int>(std::min<size_t>((size - 2) / static_cast<size_t>(width), 256));
    if (height == 0) return std::nullopt;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels.data() + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t grey = data[2 + static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            row[x] = grey << 16 | grey << 8 | grey;
        }
    }
    cairo_surface_t* source =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, width, height, stride);
    auto picture = Image::painted(width * repeat, height * repeat, 1, [&](cairo_t* cr) {
        cairo_scale(cr, repeat, repeat);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
    cairo_surface_destroy(source);
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::kits::CodeType;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = bytes.starts_with(kPngSignature) ? Image::fromPng(bytes) : greyPicture(data, size);
    // Pictures larger than a camera's frame only slow the search down.
    if (!picture || picture->pixelWidth() > 1200 || picture->pixelHeight() > 1200) return 0;
    platform::kits::CodeReader::read(*picture, {CodeType::QR});
    platform::kits::CodeReader::read(*picture, {CodeType::QR, CodeType::EAN13, CodeType::EAN8, CodeType::Code128},
                                     platform::ui::Rect{picture->pixelWidth() / 4.0, picture->pixelHeight() / 4.0,
                                                        picture->pixelWidth() / 2.0, picture->pixelHeight() / 2.0});
    return 0;
}
