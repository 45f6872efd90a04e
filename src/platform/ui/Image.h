#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace platform::ui {

// A bitmap with a scale: its size in points is its pixel size divided by the scale (2 for an
// "@2x" resource). A value; the pixels are shared between copies and never change once made.
// Images drawn by the operations below have scale 1, one pixel per point.
class Image {
public:
    // A shape of the pixel size: the colour inside a rectangle with rounded corners of the radius
    // (in points), clear outside it. None for a side below 1 pixel or above the drawable limit.
    static std::optional<Image> filled(int pixelWidth, int pixelHeight, Color color, double cornerRadius = 0,
                                       double scale = 1);
    // A picture file is read only up to this size.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    // Every picture from outside the program is decoded here. None for bytes that are no PNG, and
    // (with a log line) for a picture of more pixels than the setting picture_pixel_limit, refused
    // before any room is made for them.
    static std::optional<Image> fromPng(std::string_view bytes, double scale = 1);
    // The PNG of a file read through ConfigFile: none, with a log line, for a file that is not
    // regular or is larger than kMaxFileBytes; quietly none for a missing one.
    static std::optional<Image> fromFile(const std::filesystem::path& path, double scale = 1);
    // The width and height a PNG's header claims; none when it starts like no PNG.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> pngPixelSize(std::string_view bytes);

    // A clear picture of the pixel size painted by the function, whose units are points of the
    // scale. None for a size that cannot be drawn or when cairo fails.
    static std::optional<Image> painted(int pixelWidth, int pixelHeight, double scale,
                                        const std::function<void(cairo_t*)>& draw);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }
    Size size() const { return {pixelWidth() / scale_, pixelHeight() / scale_}; }

    // The PNG encoding; none when the encoder fails.
    std::optional<std::string> pngData() const;
    // Writes the PNG encoding over the file, whole or not at all (see AtomicFile); false when it
    // could not be written.
    bool writePng(const std::filesystem::path& path) const;

    // A new image of the canvas size with this whole image drawn into the rectangle (stretched
    // to it, clipped by the canvas). None for a canvas under one point or too large to draw.
    std::optional<Image> drawnInto(Size canvas, Rect rect) const;
    std::optional<Image> scaledTo(Size size) const { return drawnInto(size, {0, 0, size.width, size.height}); }

    // A new image at scale 1 holding the whole picture turned about its centre by the degrees
    // (clockwise on screen for positive ones): the canvas is the turned picture's bounding box in
    // pixels, so a quarter turn swaps width and height, and what the picture leaves uncovered is
    // clear. None for degrees that are not a number.
    std::optional<Image> turned(double degrees) const;

    // Draws the whole image stretched into the rectangle of the context's units; nothing for an
    // empty rectangle.
    void drawIn(cairo_t* cr, const Rect& rect) const;

    // Makes the image, repeated from the origin at its size in points, the context's source.
    void setRepeatedSource(cairo_t* cr, Point origin) const;

    // The colour of a pixel, not premultiplied; clear outside the image.
    Color pixel(int x, int y) const;

    // The memory its pixels take.
    std::size_t byteCount() const;

    // A hold on an image that does not keep its pixels: the image while a copy of it lives.
    class Weak {
    public:
        explicit Weak(const Image& image) : surface_(image.surface_), scale_(image.scale_) {}
        std::optional<Image> lock() const;
        bool expired() const { return surface_.expired(); }

    private:
        std::weak_ptr<cairo_surface_t> surface_;
        double scale_;
    };

private:
    Image(std::shared_ptr<cairo_surface_t> surface, double scale) : surface_(std::move(surface)), scale_(scale) {}

    std::shared_ptr<cairo_surface_t> surface_;
    double scale_ = 1;
};

}  // namespace platform::ui
