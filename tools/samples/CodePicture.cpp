/*
 * Turns a text into a picture of a printed code, and lays pictures out on a blank canvas. The code
 * type is first mapped to a ZXing format. ZXing's MultiFormatWriter then builds a bit matrix, and
 * cairo paints each set cell as a black square on white. An encoding error becomes an empty result
 * rather than an exception.
 */
#include "samples/CodePicture.h"

#include <BitMatrix.h>
#include <MultiFormatWriter.h>

#include <cairo.h>

#include <exception>

namespace tracker::samples {

namespace {

// Covers each of the four code types. A value outside them falls through to None.
ZXing::BarcodeFormat formatOf(platform::kits::CodeType type) {
    switch (type) {
        case platform::kits::CodeType::QR: return ZXing::BarcodeFormat::QRCode;
        case platform::kits::CodeType::EAN13: return ZXing::BarcodeFormat::EAN13;
        case platform::kits::CodeType::EAN8: return ZXing::BarcodeFormat::EAN8;
        case platform::kits::CodeType::Code128: return ZXing::BarcodeFormat::Code128;
    }
    return ZXing::BarcodeFormat::None;
}

}  // namespace

std::optional<platform::ui::Image> CodePicture::code(platform::kits::CodeType type, const std::string& text, int width,
                                                     int height) {
    ZXing::BitMatrix matrix;
    try {
        // The writer throws on text the format cannot hold, such as letters for EAN13. That
        // exception is turned into an empty result below. The margin of 10 is the quiet zone
        // around the code.
        matrix = ZXing::MultiFormatWriter(formatOf(type)).setMargin(10).encode(text, width, height);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The picture takes the matrix's size, which can differ from the width and height asked for.
    return platform::ui::Image::painted(matrix.width(), matrix.height(), 1, [&matrix](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x) {
                // Each set module becomes a 1×1 rectangle at its matrix coordinates. All of them
                // join one path.
                if (matrix.get(x, y)) cairo_rectangle(cr, x, y, 1, 1);
            }
        }
        // A single fill paints every rectangle added above.
        cairo_fill(cr);
    });
}

std::optional<platform::ui::Image> CodePicture::onCanvas(
    int width, int height, const std::vector<std::pair<platform::ui::Image, platform::ui::Rect>>& pictures) {
    return platform::ui::Image::painted(width, height, 1, [&pictures](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The pictures are drawn in vector order over the white ground, so a later one covers an
        // earlier one where they overlap.
        for (const auto& [picture, rect] : pictures) picture.drawIn(cr, rect);
    });
}

}  // namespace tracker::samples
