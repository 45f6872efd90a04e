/*
 * Keeps the overlay a view draws and the fill, stroke and line width the map draws it with; the
 * map's delegate gives one of these for each overlay added, and its setters change the look.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/map/Overlay.h"
#include "platform/ui/Color.h"

namespace platform::map {

// How the map draws an overlay: fill, stroke and line width (none: not filled or not stroked).
class OverlayView {
public:
    // The view shares ownership of its overlay, so the overlay lives at least as long as the view.
    explicit OverlayView(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}
    virtual ~OverlayView() = default;

    const std::shared_ptr<Overlay>& overlay() const { return overlay_; }
    const std::optional<ui::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<ui::Color> c) { fillColor_ = std::move(c); }
    const std::optional<ui::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<ui::Color> c) { strokeColor_ = std::move(c); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { lineWidth_ = w; }

private:
    std::shared_ptr<Overlay> overlay_;
    std::optional<ui::Color> fillColor_;
    std::optional<ui::Color> strokeColor_;
    // Zero until a width is set.
    double lineWidth_ = 0;
};

}  // namespace platform::map
