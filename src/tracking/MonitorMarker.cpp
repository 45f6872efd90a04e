/*
 * Chooses the monitor map's marker image and pin offset from one Car record. look() sends each
 * record down one image path by model and carImg. Icon models go through judgeGT03D, which tests
 * in turn low battery, the work-interval icon, the carstate text and the stop time. battery()
 * feeds judgeGT03D the number read from the dl field.
 */
#include "tracking/MonitorMarker.h"

#include <initializer_list>

#include "service/records/TextNumber.h"
#include "shared/DeviceMarker.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

// A stop of 0 to 120 minutes counts as a recent stop and gets the running icon, unless the fix
// comes from a base station.
constexpr long long kLongestRunningStop = 120;
// A battery of 10 or less wins over every other icon.
constexpr long long kLowBattery = 10;

// A missing field reads as empty, so comparisons with literals below simply fail.
std::string_view textOf(const Car& car, Car::Field field) { return car.view(field).value_or(std::string_view{}); }

// Only exact matches pass, so "12" passes but "12h" does not.
bool isWorkInterval(std::string_view hours) { return StringExtensions::isOneOf(hours, {"1", "3", "6", "12", "24"}); }

// For example, "6" becomes "6h.png".
std::string hoursImage(std::string_view hours) { return std::string(hours) + "h.png"; }

}  // namespace

bool MonitorMarker::isIconModel(std::string_view model) { return StringExtensions::isOneOf(model, {"VE03V+", "DU03RE", "H1"}); }

std::string MonitorMarker::battery(const Car& car) {
    const auto dl = textOf(car, Car::dl);
    const auto percent = dl.find('%');
    // "45%" gives "45" and "" gives "100". Text with no "%" at all, such as "abc", also gives
    // "100".
    return percent == std::string_view::npos ? "100" : std::string(dl.substr(0, percent));
}

MonitorMarker::Look MonitorMarker::look(const Car& car) {
    const auto model = textOf(car, Car::model);
    const auto carImg = textOf(car, Car::carImg);
    Look look;
    std::optional<std::string> sector;
    // Icon models ignore carImg entirely.
    if (isIconModel(model)) {
        look.image = judgeGT03D(battery(car), car.integer(Car::stoptime), car);
    } else if (StringExtensions::isOneOf(model, {"GT03A", "ZA03D"}) ||
               (!StringExtensions::isOneOf(model, {"ET100", "GT05C", "GT02D电动车", "RI02D电动车"}) && carImg == "105.png")) {
        // GT03A and ZA03D always take this path. Another model takes it only with carImg
        // "105.png", but the four models of the next branch go there even with "105.png".
        look.image = DeviceMarker::image105(car);
    } else if (StringExtensions::isOneOf(model, {"ET100", "GT05C", "GT02D电动车", "RI02D电动车"}) ||
               StringExtensions::isOneOf(carImg, {"103.png", "104.png"})) {
        look.image = DeviceMarker::sectorFamilyImage(car, "103", sector);
    } else {
        look.image = DeviceMarker::sectorFamilyImage(car, "101", sector);
    }
    // Only "106.png", or "101.png" on an icon model, lifts the pin to -4. Every other record sits
    // 2 lower.
    const bool raised = carImg == "106.png" || (carImg == "101.png" && isIconModel(model));
    look.centerOffset = {0, raised ? -4.0 : 2.0};
    return look;
}

std::optional<std::string> MonitorMarker::judgeGT03D(std::string_view battery, long long stop, const Car& car) {
    // For example, dl "8%" gives battery "8", which returns "dd3.png" before state or feedback are
    // read.
    if (TextNumber::leadingInteger(battery) <= kLowBattery) return "dd3.png";
    const long long state = car.integer(Car::state);
    const auto feedback = textOf(car, Car::feedback);
    const auto oldHours = textOf(car, Car::oldXMtime);
    // State 3 qualifies for any model; state 2 qualifies only for H1.
    if (state == 3 || (state == 2 && textOf(car, Car::model) == "H1")) {
        if (feedback == "1") {
            const auto hours = textOf(car, Car::XMtime);
            // This test is looser than isWorkInterval: it checks the first character or a
            // substring. So "3x" passes and yields "3xh.png", while "2" fails and falls through.
            const bool known = (!hours.empty() && (hours[0] == '1' || hours[0] == '3' || hours[0] == '6')) ||
                               StringExtensions::hasString(hours, "12") || StringExtensions::hasString(hours, "24");
            if (known) return hoursImage(hours);
        } else if (isWorkInterval(oldHours)) {
            return hoursImage(oldHours);
        }
    }
    // This is reached both when the state did not qualify and when it did but no icon was
    // returned.
    if (feedback == "0" && isWorkInterval(oldHours)) return hoursImage(oldHours);
    const auto carstate = textOf(car, Car::carstate);
    if (StringExtensions::hasString(carstate, "离线")) {
        return StringExtensions::hasString(carstate, "休眠") ? "10s2.png" : "lx";
    }
    const bool baseStation = textOf(car, Car::LBS) == "1";
    // A negative stop gives "10s2.png" even for a base-station fix, because it is tested before
    // LBS.
    if (stop < 0) return "10s2.png";
    if (stop <= kLongestRunningStop) return baseStation ? "基站.png" : "10s1.png";
    return baseStation ? "基站.png" : "10s2.png";
}

}  // namespace tracker
