/*
 * Holds a bubble anchor's position as two plain doubles, plus its subtitle, its text map and its
 * device record. coordinate() builds the point from the current values on each call, so the
 * setters change where the anchor reports itself.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/map/Annotation.h"
#include "service/records/Car.h"
#include "shared/CustomPointAnnotation.h"

namespace tracker {

// The anchor of a callout bubble: where the bubble points, and the values it shows. It has no
// title. Any coordinate is valid, (0, 0) included.
class CalloutMapAnnotation : public platform::map::Annotation {
public:
    // Starts with no subtitle, an empty text map and no car.
    CalloutMapAnnotation(double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {}

    platform::Coordinate coordinate() const override { return {latitude_, longitude_}; }
    // Empty until setSubtitle gives a value; passing an empty optional clears it again.
    std::optional<std::string> subtitle() const override { return subtitle_; }

    double latitude() const { return latitude_; }
    void setLatitude(double latitude) { latitude_ = latitude; }
    double longitude() const { return longitude_; }
    void setLongitude(double longitude) { longitude_ = longitude; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const CalloutInfo& locationInfo() const { return locationInfo_; }
    void setLocationInfo(CalloutInfo info) { locationInfo_ = std::move(info); }
    // May be null: it is until setCar is called.
    const std::shared_ptr<Car>& car() const { return car_; }
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }

private:
    double latitude_;
    double longitude_;
    std::optional<std::string> subtitle_;
    CalloutInfo locationInfo_;
    std::shared_ptr<Car> car_;
};

}  // namespace tracker
