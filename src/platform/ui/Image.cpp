/*
 * Wraps a cairo ARGB32 image surface with a scale and builds images by decoding PNG bytes or
 * files, filling, drawing into a canvas or turning. Every constructor funnels through blank, adopt
 * and paint, so a failed allocation or cairo error comes back as nullopt rather than a broken
 * surface. PNG decoding first reads the header's size and refuses pictures over the configured
 * pixel limit. The results can be drawn, tiled as a repeating source, read pixel by pixel, or
 * written back as PNG.
 */
#include "platform/ui/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/AtomicFile.h"
#include "platform/core/ConfigFile.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/ui/RoundedRect.h"

namespace platform::ui {

namespace {

// Cairo's image surfaces take no side above this.
constexpr int kMaxSide = 32767;

using Surface = std::shared_ptr<cairo_surface_t>;

// Takes ownership of the surface either way. An errored surface is destroyed and yields null, so
// callers only need to check for null.
Surface adopt(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return Surface(surface, cairo_surface_destroy);
}

Surface blank(int width, int height) {
    // Sides outside 1..32767 give null before cairo is asked.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    return adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// The whole pixels that hold a side of this many points; none when there is no such side.
std::optional<int> pixelsFor(double points) {
    // Rounds up, so 10.2 points needs 11 pixels. Anything non-finite, below 1 or above the cairo
    // limit has no size.
    if (!std::isfinite(points) || points < 1 || points > kMaxSide) return std::nullopt;
    return static_cast<int>(std::ceil(points));
}

bool validScale(double scale) { return std::isfinite(scale) && scale > 0; }

// Draws with a fresh context; false when cairo reports an error.
template <class Paint>
bool paint(const Surface& target, Paint&& draw) {
    cairo_t* cr = cairo_create(target.get());
    draw(cr);
    // The status is read before the context is destroyed. The flush makes the pixels current for
    // direct reads such as pixel().
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(target.get());
    return ok;
}

struct Reader {
    // The bytes not yet handed to cairo. readPng shrinks it from the front.
    std::string_view bytes;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<Reader*>(closure);
    // A stream that ends early reports a read error, so a truncated file fails rather than reading
    // past its end.
    if (reader->bytes.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data(), length);
    reader->bytes.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePngBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Appends each chunk cairo writes and never reports failure itself.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<Image> Image::filled(int pixelWidth, int pixelHeight, Color color, double cornerRadius, double scale) {
    return painted(pixelWidth, pixelHeight, scale, [&](cairo_t* cr) {
        // The rectangle is in points: the pixel size divided by the scale, which painted's
        // cairo_scale turns back into the whole surface. 200x100 pixels at scale 2 is a 100x50
        // point rectangle filling all 200x100 pixels.
        addRoundedRect(cr, {0, 0, pixelWidth / scale, pixelHeight / scale}, cornerRadius);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_fill(cr);
    });
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> Image::pngPixelSize(std::string_view bytes) {
    // The signature, then the first chunk: 13 bytes of IHDR, opening with width and height.
    constexpr std::string_view kStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Needs the 16 leading bytes plus 8 for width and height. Each number is read as 4 big-endian
    // bytes, at offsets 16 and 20.
    if (bytes.size() < kStart.size() + 8 || !bytes.starts_with(kStart)) return std::nullopt;
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return std::pair{number(kStart.size()), number(kStart.size() + 4)};
}

std::optional<Image> Image::fromPng(std::string_view bytes, double scale) {
    if (!validScale(scale)) return std::nullopt;
    // The decoder makes room for as many pixels as the header claims, however few bytes follow.
    const auto size = pngPixelSize(bytes);
    if (!size) return std::nullopt;
    const std::size_t limit = settings().pixels("picture_pixel_limit");
    // Widened before multiplying, so two 32-bit sides cannot overflow. 40000 by 40000 is 1.6
    // billion pixels, compared against the limit whole.
    if (static_cast<unsigned long long>(size->first) * size->second > limit) {
        log("picture: " + std::to_string(size->first) + " x " + std::to_string(size->second) +
            " pixels, more than picture_pixel_limit (" + std::to_string(limit) + "); not decoded");
        return std::nullopt;
    }
    Reader reader{bytes};
    auto decoded = adopt(cairo_image_surface_create_from_png_stream(readPng, &reader));
    // Null here also covers a stream cairo could not decode, for example one that fails in
    // readPng.
    if (!decoded) return std::nullopt;
    // Opaque and grey files decode to other formats: keep every image in one, so pixels read alike.
    auto surface = blank(cairo_image_surface_get_width(decoded.get()), cairo_image_surface_get_height(decoded.get()));
    if (!surface) return std::nullopt;
    const bool ok = paint(surface, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, decoded.get(), 0, 0);
        cairo_paint(cr);
    });
    if (!ok) return std::nullopt;
    return Image(std::move(surface), scale);
}

std::optional<Image> Image::fromFile(const std::filesystem::path& path, double scale) {
    // A missing file gives nullopt silently, while every other refusal is logged first.
    auto read = ConfigFile::read(path, kMaxFileBytes);
    if (const auto* refusal = std::get_if<ConfigFile::Refusal>(&read)) {
        if (*refusal != ConfigFile::Refusal::Missing) {
            log("picture: " + path.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
        }
        return std::nullopt;
    }
    return fromPng(std::get<ConfigFile::Content>(read).text, scale);
}

int Image::pixelWidth() const { return cairo_image_surface_get_width(surface_.get()); }

int Image::pixelHeight() const { return cairo_image_surface_get_height(surface_.get()); }

std::size_t Image::byteCount() const {
    // The stride may exceed four bytes per pixel because of row padding, so it rather than the
    // width sets the count.
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get())) *
           static_cast<std::size_t>(pixelHeight());
}

std::optional<Image> Image::Weak::lock() const {
    // Null once every strong Image holding the surface has gone.
    auto surface = surface_.lock();
    if (!surface) return std::nullopt;
    return Image(std::move(surface), scale_);
}

std::optional<std::string> Image::pngData() const {
    std::string out;
    if (cairo_surface_write_to_png_stream(surface_.get(), writePngBytes, &out) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

bool Image::writePng(const std::filesystem::path& path) const {
    // Into a folder that is there: a mistyped path makes no folders.
    std::error_code error;
    // A bare file name has an empty parent and is checked against the current directory. pngData
    // failing also returns false, before anything is written.
    if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), error)) return false;
    const auto bytes = pngData();
    return bytes && AtomicFile().write(path, *bytes, 0644);
}

std::optional<Image> Image::drawnInto(Size canvas, Rect rect) const {
    // The canvas is measured in points and rounded up, and the result has scale 1.
    const auto width = pixelsFor(canvas.width);
    const auto height = pixelsFor(canvas.height);
    if (!width || !height) return std::nullopt;
    auto surface = blank(*width, *height);
    if (!surface) return std::nullopt;
    if (!paint(surface, [&](cairo_t* cr) { drawIn(cr, rect); })) return std::nullopt;
    return Image(std::move(surface), 1);
}

std::optional<Image> Image::painted(int pixelWidth, int pixelHeight, double scale,
                                   const std::function<void(cairo_t*)>& draw) {
    if (!validScale(scale)) return std::nullopt;
    auto surface = blank(pixelWidth, pixelHeight);
    if (!surface) return std::nullopt;
    const bool ok = paint(surface, [&](cairo_t* cr) {
        // Scaling first lets the draw callback work in points while the surface holds points times
        // scale pixels.
        cairo_scale(cr, scale, scale);
        draw(cr);
    });
    if (!ok) return std::nullopt;
    return Image(std::move(surface), scale);
}

void Image::drawIn(cairo_t* cr, const Rect& rect) const {
    const bool visible = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                         std::isfinite(rect.height) && rect.width > 0 && rect.height > 0;
    if (!visible) return;
    cairo_save(cr);
    cairo_translate(cr, rect.x, rect.y);
    // Maps the image's pixels onto the rectangle: a 100-pixel-wide image in a 50-wide rectangle is
    // scaled by 0.5.
    cairo_scale(cr, rect.width / pixelWidth(), rect.height / pixelHeight());
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    // Padding keeps the edges solid when the image is stretched; the clip keeps it in the rectangle.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, pixelWidth(), pixelHeight());
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Image::setRepeatedSource(cairo_t* cr, Point origin) const {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface_.get());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, scale_, scale_);
    // The pattern matrix maps user space to pattern space: point p reads pattern pixel scale × (p
    // − origin). Tiles therefore start at origin, with one point covering scale pixels.
    cairo_matrix_translate(&matrix, -origin.x, -origin.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference to the pattern, so releasing this one leaves the source
    // in place.
    cairo_pattern_destroy(pattern);
}

std::optional<Image> Image::turned(double degrees) const {
    if (!std::isfinite(degrees)) return std::nullopt;
    const double radians = degrees * std::numbers::pi / 180;
    const double cosine = std::abs(std::cos(radians));
    const double sine = std::abs(std::sin(radians));
    // The turned picture's bounding box; the tolerance keeps a quarter turn from gaining a pixel
    // to the rounding of its sine and cosine.
    auto side = [](double length) { return static_cast<int>(std::ceil(length - 1e-6)); };
    // A 100x50 image at 30 degrees needs 86.6 + 25 = 111.6, so 112 wide, and 50 + 43.3 = 93.3, so
    // 94 high. At 90 degrees the width is 50 plus a tiny cosine term, kept at 50 by the tolerance.
    auto surface = blank(side(pixelWidth() * cosine + pixelHeight() * sine),
                         side(pixelWidth() * sine + pixelHeight() * cosine));
    if (!surface) return std::nullopt;
    const bool ok = paint(surface, [&](cairo_t* cr) {
        // Cairo's y axis points down, so a positive angle turns clockwise on screen.
        cairo_translate(cr, cairo_image_surface_get_width(surface.get()) / 2.0,
                        cairo_image_surface_get_height(surface.get()) / 2.0);
        cairo_rotate(cr, radians);
        // Moves the image's centre onto the new surface's centre, so the turn happens about the
        // middle.
        cairo_translate(cr, -pixelWidth() / 2.0, -pixelHeight() / 2.0);
        cairo_set_source_surface(cr, surface_.get(), 0, 0);
        cairo_paint(cr);
    });
    if (!ok) return std::nullopt;
    return Image(std::move(surface), 1);
}

Color Image::pixel(int x, int y) const {
    // Coordinates off the image read as clear rather than touching memory outside the surface.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(surface_.get());
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t value = 0;
    // Each ARGB32 pixel is one native-endian 32-bit word, with alpha in the top byte and colours
    // premultiplied by alpha.
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    const double alpha = static_cast<double>(value >> 24) / 255;
    // Zero alpha returns early, avoiding a division by zero below.
    if (alpha == 0) return Color::clear();
    // Dividing by alpha undoes the premultiplication. 0x80400000 has alpha 128/255 ≈ 0.502 and red
    // 64/255 ≈ 0.251, giving red 0.5.
    auto channel = [&](int shift) { return static_cast<double>((value >> shift) & 0xFF) / 255 / alpha; };
    return Color::rgb(channel(16), channel(8), channel(0), alpha);
}

}  // namespace platform::ui
