/*
 * Builds the status image name of a long-standby device from its Car fields and loads it through
 * the shared image store. The rule tests, in order: low battery in the status text, a sleep or
 * work-interval image, the offline state, and finally the battery level with the stop time. The
 * helpers in the unnamed namespace read the XMtime and oldXMtime texts as work intervals.
 */
#include "accounts/SearchStatusIcon.h"

#include <array>
#include <string_view>

#include "platform/ui/ImageStore.h"
#include "service/records/TextNumber.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

constexpr std::array<std::string_view, 5> kIntervals{"1", "3", "6", "12", "24"};

std::string text(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

// An exact match only, so "12h" or " 6" is not an interval here.
bool isInterval(std::string_view value) {
    for (auto interval : kIntervals) {
        if (value == interval) return true;
    }
    return false;
}

// A reported interval of the current work mode: "1", "3" or "6" hours as a prefix, or "12", "24".
bool isReportedInterval(std::string_view value) {
    // Looser than isInterval: a value only has to start with "1", "3" or "6", or contain "12" or
    // "24" anywhere.
    return value.starts_with("1") || value.starts_with("3") || value.starts_with("6") ||
           StringExtensions::hasString(value, "12") || StringExtensions::hasString(value, "24");
}

std::string intervalImage(const std::string& interval) { return interval + "h.png"; }

// The work-interval image of a sleeping device, or none when its fields name no interval.
std::optional<std::string> sleepingImage(const Car& car) {
    const std::string xmTime = text(car, Car::XMtime);
    const std::string oldXmTime = text(car, Car::oldXMtime);
    // With feedback "1", only the reported XMtime counts, and a failing XMtime gives none even
    // when oldXMtime names an interval; any other feedback uses the exact oldXMtime.
    if (text(car, Car::feedback) == "1") {
        if (isReportedInterval(xmTime)) return intervalImage(xmTime);
    } else if (isInterval(oldXmTime)) {
        return intervalImage(oldXmTime);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SearchStatusIcon::batteryText(const Car& car) {
    const auto dl = car.get(Car::dl);
    if (!dl) return std::nullopt;
    const auto percent = dl->find('%');
    // A level without a percent sign counts as full: "85%" gives "85", while "85" or "" gives
    // "100".
    if (percent == std::string::npos) return std::string("100");
    return dl->substr(0, percent);
}

std::string SearchStatusIcon::judgeGT03DWithDl(const std::optional<std::string>& dl, long long stopTime,
                                               const Car& car) {
    const std::string status = text(car, Car::carstate);
    // A low-power status wins over every other test.
    if (StringExtensions::hasString(status, "低电")) return "dd3.png";

    const long long state = car.integer(Car::state);
    // Only state 3, or state 2 on model H1, looks for a sleeping image first.
    if (state == 3 || (state == 2 && text(car, Car::model) == "H1")) {
        if (auto image = sleepingImage(car)) return *image;
    }
    const std::string oldXmTime = text(car, Car::oldXMtime);
    // In any state, feedback "0" with an exact oldXMtime still shows the interval, e.g. "6" gives
    // "6h.png".
    if (text(car, Car::feedback) == "0" && isInterval(oldXmTime)) return intervalImage(oldXmTime);

    if (StringExtensions::hasString(status, "离线")) {
        // The offline name "lx" has no extension, unlike the others.
        return StringExtensions::hasString(status, "休眠") ? "10s2.png" : "lx";
    }

    const long long battery = TextNumber::leadingInteger(dl);
    const bool baseStation = text(car, Car::LBS) == "1";
    if (stopTime < 0) return "10s2.png";
    // For example, a stop of 60 with battery 50 and LBS "0" gives "10s1.png", and the same stop
    // with battery 5 gives "dd1.png".
    if (stopTime <= 120) {
        if (battery > 10) return baseStation ? "基站.png" : "10s1.png";
        return "dd1.png";
    }
    if (battery > 10) return baseStation ? "基站.png" : "10s2.png";
    // A longer stop with battery 10 or less gives "dd3.png" when the status contains "潜伏", else
    // "dd2.png".
    return StringExtensions::hasString(status, "潜伏") ? "dd3.png" : "dd2.png";
}

// Gives none when the store has no image for the built name.
std::optional<std::string> SearchStatusIcon::image(const Car& car) {
    return platform::ui::ImageStore::shared().imageNamed(
        judgeGT03DWithDl(batteryText(car), car.integer(Car::stoptime), car));
}

}  // namespace tracker
