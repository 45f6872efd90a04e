#pragma once

#include <optional>
#include <string>

#include "platform/core/Coordinate.h"

namespace platform::map {

// Anything the map can place: a coordinate, and optionally a title and subtitle for the
// standard callout. Screens hand annotations to the map as shared pointers; the map knows them
// by identity.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

}  // namespace platform::map
