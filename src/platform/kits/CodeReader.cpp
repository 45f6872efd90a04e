/*
 * Reads codes from a picture with the ZXing library. CodeReader::read crops the picture to the
 * region and turns it into a greyscale buffer. It then runs one search for QR codes and one for
 * the linear types, mapping between CodeType and ZXing formats both ways through formatOf and
 * typeOf.
 */
#include "platform/kits/CodeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <ReadBarcode.h>

namespace platform::kits {

namespace {

ZXing::BarcodeFormat formatOf(CodeType type) {
    switch (type) {
        case CodeType::QR: return ZXing::BarcodeFormat::QRCode;
        case CodeType::EAN13: return ZXing::BarcodeFormat::EAN13;
        case CodeType::EAN8: return ZXing::BarcodeFormat::EAN8;
        case CodeType::Code128: return ZXing::BarcodeFormat::Code128;
    }
    // Only for a value outside the enumerators; None adds no format to a search.
    return ZXing::BarcodeFormat::None;
}

// Inverts formatOf. Formats outside the four types give none, so their results are dropped.
std::optional<CodeType> typeOf(ZXing::BarcodeFormat format) {
    for (CodeType type : {CodeType::QR, CodeType::EAN13, CodeType::EAN8, CodeType::Code128}) {
        if (formatOf(type) == format) return type;
    }
    return std::nullopt;
}

}  // namespace

std::vector<MetadataObject> CodeReader::read(const ui::Image& picture, const std::vector<CodeType>& types,
                                             std::optional<ui::Rect> region) {
    const int width = picture.pixelWidth();
    const int height = picture.pixelHeight();
    int left = 0, top = 0, right = width, bottom = height;
    if (region) {
        // Rounded edges are clamped into the picture, and right and bottom are kept no less than
        // left and top. A region with x = -10 and width 50 on a picture 100 wide gives columns 0
        // to 40.
        left = std::clamp(static_cast<int>(std::lround(region->x)), 0, width);
        top = std::clamp(static_cast<int>(std::lround(region->y)), 0, height);
        right = std::clamp(static_cast<int>(std::lround(region->x + region->width)), left, width);
        bottom = std::clamp(static_cast<int>(std::lround(region->y + region->height)), top, height);
    }
    ZXing::BarcodeFormats matrixFormats, linearFormats;
    // QR goes to the matrix search and every other type to the linear one.
    for (CodeType type : types) (type == CodeType::QR ? matrixFormats : linearFormats) |= formatOf(type);
    // An empty crop, or no types asked for, reads nothing.
    if (right <= left || bottom <= top || (matrixFormats.empty() && linearFormats.empty())) return {};

    // Luminance of the region, on white where the picture is transparent.
    const int w = right - left, h = bottom - top;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ui::Color c = picture.pixel(left + x, top + y);
            const double on = 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
            // Channels run from 0 to 1, and the colour is blended over white by alpha. Opaque
            // black gives 0, anything fully transparent gives 1, and half-transparent black gives
            // 0.5, stored as 127.
            const double value = on * c.alpha + (1 - c.alpha);
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255);
        }
    }
    const ZXing::ImageView image(grey.data(), w, h, ZXing::ImageFormat::Lum);
    std::vector<MetadataObject> found;
    const auto search = [&](ZXing::BarcodeFormats formats, int maxSymbols) {
        if (formats.empty()) return;
        ZXing::DecodeHints hints;
        hints.setFormats(formats);
        hints.setTryHarder(true);
        hints.setMaxNumberOfSymbols(static_cast<std::uint8_t>(maxSymbols));
        for (const auto& result : ZXing::ReadBarcodes(image, hints)) {
            // Results ZXing marks invalid, or of a format outside CodeType, are dropped.
            if (auto type = typeOf(result.format()); type && result.isValid()) found.push_back({*type, result.text()});
        }
    };
    // All matrix results come first in found, then the linear one. 255 is the largest count a
    // uint8_t holds.
    search(matrixFormats, 255);
    // The decoder library aborts on a search for several linear codes at once: one is enough.
    search(linearFormats, 1);
    return found;
}

}  // namespace platform::kits
