/*
 * Keeps an annotation's coordinate, title and subtitle as plain fields, which the Annotation
 * overrides return and the setters change in place.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/map/Annotation.h"

namespace platform::map {

// The kit's ready-made annotation: a settable coordinate, title and subtitle.
class PointAnnotation : public Annotation {
public:
    // The coordinate takes Coordinate's default, and the title and subtitle start empty.
    PointAnnotation() = default;
    explicit PointAnnotation(Coordinate c) : coordinate_(c) {}

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(Coordinate c) { coordinate_ = c; }
    // Returns a copy of the stored title at each call, as subtitle() does for its text.
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> s) { subtitle_ = std::move(s); }

private:
    Coordinate coordinate_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

}  // namespace platform::map
