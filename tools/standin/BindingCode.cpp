/*
 * Encodes a text as a QR code with libqrencode and paints it with cairo into a square PNG, one
 * kModulePixels square per dark module, inset by a white border kQuietModules wide.
 */
#include "standin/BindingCode.h"

#include <cairo.h>
#include <qrencode.h>

#include <memory>

#include "platform/ui/Image.h"

namespace tracker::standin {

std::optional<std::string> BindingCode::png(const std::string& text) {
    // Version 0 lets libqrencode pick the smallest version that holds the text at error level M in
    // 8-bit mode; it returns null when none does, and the unique_ptr frees the code on every path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code) return std::nullopt;
    const int modules = code->width;
    // For example, a 21-module code gives (21 + 2 x 4) x 8 = 232 pixels a side.
    const int side = (modules + 2 * kQuietModules) * kModulePixels;
    auto picture = platform::ui::Image::painted(side, side, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int y = 0; y < modules; ++y) {
            for (int x = 0; x < modules; ++x) {
                // The low bit of each module byte marks a dark module.
                if (!(code->data[y * modules + x] & 1)) continue;
                cairo_rectangle(cr, (x + kQuietModules) * kModulePixels, (y + kQuietModules) * kModulePixels,
                                kModulePixels, kModulePixels);
            }
        }
        // All dark squares are filled in one call after the loop.
        cairo_fill(cr);
    });
    if (!picture) return std::nullopt;
    return picture->pngData();
}

}  // namespace tracker::standin
