#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/records/Car.h"

namespace tracker {

// The statistics of a loaded track: the summary card's four figures and the running mileage the
// replay shows point by point. Legs join consecutive fixed points; mileage is kept in whole
// hundredths of a kilometre, the unit a leg is rounded to, so long tracks add up exactly.
class ReplayFigures {
public:
    // Legs longer than this are taken for a jump of the fix and left out where the filter applies.
    static constexpr std::uint32_t kJumpHundredths = 600;

    // The list screen leaves jumps out, keeps the running mileage and shows no stop for a track
    // without mileage; the lurk screen counts every leg.
    enum class Rules { list, lurk };
    // One pass over the records: their positions were read as numbers with the answer.
    static ReplayFigures of(const std::vector<Car>& track, Rules rules);

    // The distance between two points in hundredths of a kilometre, rounded half away from zero.
    static std::uint32_t legHundredths(double lat1, double lon1, double lat2, double lon2);
    // Hours and minutes of driving `wholeKilometres` at `meanSpeed` km/h.
    struct Span {
        int hours = 0;
        int minutes = 0;
    };
    static Span drivingSpan(long long wholeKilometres, long long meanSpeed);
    static std::string drivingText(Span span);
    // The stop text of W minutes.
    static std::string stopText(long long minutes);
    // Minutes since midnight of a "yyyy/MM/dd HH:mm:ss" text; none without a time of day.
    static std::optional<int> minuteOfDay(std::string_view gpstime);
    // "12.34" for 1234 hundredths, "6" for 600, "0" for none.
    static std::string kilometres(std::uint64_t hundredths);
    // "12.34" always with two decimals.
    static std::string kilometresTwoDecimals(std::uint64_t hundredths);

    std::string maxSpeedText = "0km/h";
    std::uint64_t mileageHundredths = 0;
    std::string mileageText = "0公里";
    std::string drivingTimeText = "0分钟";
    std::string stopTimeText = "0分钟";
    // Per point, the counted legs ending at or before it (list rules only; a leg is at most 6 km).
    std::vector<std::uint32_t> runningHundredths;
    // Per point, the index of the last fixed point at or before it, where the replay's moving
    // marker stands (-1 before the first fix). Worked out in the same pass, so each coordinate
    // is read once.
    std::vector<std::int32_t> lastFix;
};

}  // namespace tracker
