/*
 * Computes a replay's summary figures from its points in one pass. Mileage sums great-circle legs
 * between successive fixes in hundredths of a kilometre. The fastest speed keeps its own text.
 * Driving time is mileage over the mean moving speed, and stop time is the minute-of-day span from
 * first to last point less driving time. For each point it also records the index of the latest
 * fix so far, and under list rules the running mileage.
 */
#include "replay/ReplayFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "service/records/CarFix.h"
#include "service/records/TextNumber.h"

namespace tracker {

namespace {

constexpr double kPi = 3.1415926;
constexpr double kEarthRadiusKm = 6378.137;

double radians(double degrees) { return degrees * kPi / 180; }

// Exactly two ASCII digits at `at`; nullopt when fewer than two characters remain or either is not
// a digit. "07" gives 7.
std::optional<int> twoDigits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A speed's whole value and its number. Speeds are mostly plain digits, read once for both;
// any other text is read by each rule.
std::pair<long long, double> speedOf(std::string_view text) {
    // Fifteen digits stay well below the range of long long, so the loop below cannot overflow.
    // Example: "120" gives {120, 120.0}, while "12.5" falls back to TextNumber at the '.'.
    if (text.empty() || text.size() > 15) return {TextNumber::leadingInteger(text), TextNumber::leadingNumber(text)};
    long long whole = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return {TextNumber::leadingInteger(text), TextNumber::leadingNumber(text)};
        whole = whole * 10 + (c - '0');
    }
    return {whole, static_cast<double>(whole)};
}

}  // namespace

// Haversine on a sphere of kEarthRadiusKm, rounded to hundredths of a kilometre. Example: one
// degree of latitude along a meridian is about 111.32 km, giving 11132.
std::uint32_t ReplayFigures::legHundredths(double lat1, double lon1, double lat2, double lon2) {
    const double a = radians(lat1);
    const double b = radians(lat2);
    const double c = radians(lon1) - radians(lon2);
    const double sinA = std::sin((a - b) / 2);
    const double sinC = std::sin(c / 2);
    // Rounding can lift the root a hair over 1, where asin has no value.
    const double root = std::min(1.0, std::sqrt(sinA * sinA + std::cos(a) * std::cos(b) * sinC * sinC));
    const double km = 2 * std::asin(root) * kEarthRadiusKm;
    return static_cast<std::uint32_t>(std::llround(km * 100));
}

// A zero mean speed gives an empty span and no division. Example: 30 km at a mean of 40 gives
// "0.75", so 0 hours and 75 * 60 / 100 = 45 minutes; 100 km at 40 gives "2.50", so 2 hours 30
// minutes.
ReplayFigures::Span ReplayFigures::drivingSpan(long long wholeKilometres, long long meanSpeed) {
    if (meanSpeed == 0) return {};
    // The hours are read off the quotient written with two decimals, as the card always did;
    // held where they still fit the span (over ten thousand years).
    constexpr float kMostHours = 1e8F;
    const float quotient = static_cast<float>(wholeKilometres) / static_cast<float>(meanSpeed);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::clamp(quotient, -kMostHours, kMostHours));
    const std::string_view written(text);
    const auto point = written.find('.');
    if (point == std::string_view::npos) return {};
    Span span;
    for (char digit : written.substr(0, point)) {
        if (digit >= '0' && digit <= '9') span.hours = span.hours * 10 + (digit - '0');
    }
    span.minutes = twoDigits(written, point + 1).value_or(0) * 60 / 100;
    return span;
}

// Under an hour only minutes show: {0, 45} gives "45分钟" and {2, 30} gives "2时30分".
std::string ReplayFigures::drivingText(Span span) {
    if (span.hours == 0) return std::to_string(span.minutes) + "分钟";
    return std::to_string(span.hours) + "时" + std::to_string(span.minutes) + "分";
}

// Zero or negative spans, such as a track running past midnight, show as "0分钟"; 135 gives "2时15分".
std::string ReplayFigures::stopText(long long minutes) {
    if (minutes < 1) return "0分钟";
    if (minutes < 60) return std::to_string(minutes) + "分钟";
    return std::to_string(minutes / 60) + "时" + std::to_string(minutes % 60) + "分";
}

// Reads "HH:MM" right after the first space. The colon is checked only once both digit pairs are
// found, so index space + 3 is then in range. Example: a time of 07:45 gives 465.
std::optional<int> ReplayFigures::minuteOfDay(std::string_view gpstime) {
    const auto space = gpstime.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto hours = twoDigits(gpstime, space + 1);
    const auto minutes = twoDigits(gpstime, space + 4);
    if (!hours || !minutes || gpstime[space + 3] != ':') return std::nullopt;
    return *hours * 60 + *minutes;
}

// Trailing zeros of the fraction are dropped: 12345 gives "123.45", 12340 gives "123.4" and 12300
// gives "123".
std::string ReplayFigures::kilometres(std::uint64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    const auto fraction = hundredths % 100;
    if (fraction == 0) return text;
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    return text;
}

// Always two decimals: 12300 gives "123.00" and 5 gives "0.05".
std::string ReplayFigures::kilometresTwoDecimals(std::uint64_t hundredths) {
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02u", static_cast<unsigned>(hundredths % 100));
    return std::to_string(hundredths / 100) + "." + fraction;
}

ReplayFigures ReplayFigures::of(const std::vector<Car>& track, Rules rules) {
    ReplayFigures figures;
    const bool list = rules == Rules::list;
    if (list) figures.runningHundredths.reserve(track.size());
    figures.lastFix.reserve(track.size());
    // -1 until the first fix; each lastFix entry holds this value as it stood after its point.
    std::int32_t lastFixIndex = -1;
    platform::Coordinate lastFix;
    std::optional<std::size_t> fastest;
    long long fastestValue = 0;
    double speedSum = 0;
    std::size_t moving = 0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        const Car& point = track[i];
        // A speed of exactly "0" is a stop, whatever other texts read as 0.
        if (auto speed = point.view(Car::spe); speed && *speed != "0") {
            const auto [whole, number] = speedOf(*speed);
            // Whole values decide; of equal ones the last in track order is shown.
            if (!fastest || whole >= fastestValue) {
                fastest = i;
                fastestValue = whole;
            }
            speedSum += number;
            ++moving;
        }
        if (auto fix = CarFix::of(point)) {
            if (lastFixIndex >= 0) {
                const auto leg = legHundredths(lastFix.latitude, lastFix.longitude, fix->latitude, fix->longitude);
                // Under list rules a leg longer than kJumpHundredths adds nothing to the mileage;
                // other rules add every leg.
                if (!list || leg <= kJumpHundredths) figures.mileageHundredths += leg;
            }
            lastFixIndex = static_cast<std::int32_t>(i);
            lastFix = *fix;
        }
        figures.lastFix.push_back(lastFixIndex);
        if (list) figures.runningHundredths.push_back(static_cast<std::uint32_t>(figures.mileageHundredths));
    }
    // The text as the answer wrote it, not the parsed number; left unset when no point moves.
    if (fastest) figures.maxSpeedText = track[*fastest].get(Car::spe).value_or(std::string()) + "km/h";
    figures.mileageText = kilometres(figures.mileageHundredths) + "公里";

    Span driving;
    if (moving > 0) {
        // Speeds of an answer may add up to anything, an infinity or no number at all.
        const auto meanSpeed = TextNumber::wholePart(speedSum / static_cast<double>(moving));
        // Mileage enters as whole kilometres, the hundredths cut off.
        driving = drivingSpan(static_cast<long long>(figures.mileageHundredths / 100), meanSpeed);
    }
    figures.drivingTimeText = drivingText(driving);

    // Stop time needs a readable time at both ends of the track; otherwise it is left unset.
    if (track.empty()) return figures;
    const auto first = minuteOfDay(track.front().view(Car::gpstime).value_or(std::string_view()));
    const auto last = minuteOfDay(track.back().view(Car::gpstime).value_or(std::string_view()));
    if (!first || !last) return figures;
    // A parked device has no stop on the list screen.
    if (list && figures.mileageHundredths == 0) return figures;
    // Example: first 08:00 (480), last 18:30 (1110) and driving 2 hours 30 minutes give 630 - 150
    // = 480 minutes, so "8时0分".
    figures.stopTimeText = stopText(*last - *first - (driving.hours * 60LL + driving.minutes));
    return figures;
}

}  // namespace tracker
