/*
 * Chooses a live-map marker image from a car record by family. Sleep models take the status icon,
 * and listed models or car image names choose the 105, 103 or 101 family. The 103 and 101 families
 * also turn a state image by heading sector. The pin's offset then depends on whether a sector
 * image was chosen, and which one.
 */
#include "shared/DeviceMarker.h"

#include <array>
#include <initializer_list>

#include "shared/HeadingSector.h"
#include "shared/StatusIcon.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

// The stop time splits running from still: 120 still counts as running, 121 as still.
constexpr long long kLongestRunningStop = 120;

// A missing field reads as an empty view, which matches none of the model or image names compared
// below.
std::string_view textOf(const Car& car, Car::Field field) { return car.view(field).value_or(std::string_view{}); }

}  // namespace

bool DeviceMarker::isSleepModel(std::string_view model) {
    return StringExtensions::isOneOf(model, {"VE03V+", "DU03RE", "ZE03Dudiz", "H1"});
}

DeviceMarker::Family DeviceMarker::family(const Car& car) {
    const auto model = textOf(car, Car::model);
    // Model checks come before the car image, so a "GT03A" whose carImg is "103.png" is still of
    // the 105 family.
    if (isSleepModel(model)) return Family::StatusIcon;
    if (StringExtensions::isOneOf(model, {"GT03A", "ZA03D"})) return Family::F105;
    if (StringExtensions::isOneOf(model, {"ET100", "GT05C", "GT02D电动车", "RI02D电动车"})) return Family::F103;
    const auto carImg = textOf(car, Car::carImg);
    if (carImg == "105.png") return Family::F105;
    if (StringExtensions::isOneOf(carImg, {"103.png", "104.png"})) return Family::F103;
    return Family::F101;
}

DeviceMarker::Look DeviceMarker::look(const Car& car) {
    Look look;
    switch (family(car)) {
        case Family::StatusIcon: look.image = StatusIcon::imageName(car); break;
        case Family::F105: look.image = image105(car); break;
        case Family::F103: look.image = sectorFamilyImage(car, "103", look.sectorImage); break;
        case Family::F101: look.image = sectorFamilyImage(car, "101", look.sectorImage); break;
    }
    look.centerOffset = offset(car, look.sectorImage);
    return look;
}

std::optional<std::string> DeviceMarker::image105(const Car& car) {
    // The offline text wins over LBS and stop time; a negative stop time gives no image and so the
    // standard pin.
    if (StringExtensions::hasString(textOf(car, Car::carstate), "离线")) return "105_leaved.png";
    if (textOf(car, Car::LBS) == "1") return "基站.png";
    const long long stop = car.integer(Car::stoptime);
    if (stop < 0) return std::nullopt;
    return stop <= kLongestRunningStop ? "105_run.png" : "105_still.png";
}

std::optional<std::string> DeviceMarker::sectorFamilyImage(const Car& car, std::string_view prefix,
                                                           std::optional<std::string>& sectorImage) {
    const long long heading = car.integer(Car::dir);
    const auto sector = [&](std::string_view state) {
        // The lambda both records and returns the sector image, e.g. prefix "101", state "run",
        // heading 90 gives "101_run_ZD.png".
        sectorImage = HeadingSector::imageName(std::string(prefix) + "_" + std::string(state), heading);
        return sectorImage;
    };
    const auto carstate = textOf(car, Car::carstate);
    if (StringExtensions::hasString(carstate, "离线")) {
        // An offline device whose state also contains "休眠" shows the still sector rather than the
        // leaved one.
        return sector(StringExtensions::hasString(carstate, "休眠") ? "still" : "leaved");
    }
    // The LBS image leaves `sectorImage` unset, so offset treats it like a marker without a sector
    // image.
    if (textOf(car, Car::LBS) == "1") return "基站.png";
    const long long stop = car.integer(Car::stoptime);
    if (stop < 0) return std::nullopt;
    return sector(stop <= kLongestRunningStop ? "run" : "still");
}

platform::ui::Point DeviceMarker::offset(const Car& car, const std::optional<std::string>& sectorImage) {
    // No sector image, or a ZX or ZD one, drops the pin by 8; other sector images give 2, or -4
    // where carImg is "106.png".
    if (!sectorImage || StringExtensions::hasString(*sectorImage, "ZX") ||
        StringExtensions::hasString(*sectorImage, "ZD")) {
        return {0, 8};
    }
    // Sleep models never get a sector image, so "101.png" sits like any other picture here.
    return {0, textOf(car, Car::carImg) == "106.png" ? -4.0 : 2.0};
}

}  // namespace tracker
