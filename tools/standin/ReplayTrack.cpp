#include "standin/ReplayTrack.h"

#include <chrono>
#include <cstdio>
#include <string_view>

namespace tracker::standin {

namespace {

constexpr std::size_t kPlainPoints = 10;
constexpr std::size_t kItemBytes = 240;  // room for one item but its address and closing tags
constexpr std::string_view kItemEnd = "</address></item>";
constexpr double kStep = 0.0005;         // about 50 metres between moving fixes
// The busy day's fixes, under a second apart, are about 11 metres apart as a vehicle at 40 km/h
// goes: each leg counts in a mileage of hundredths of kilometres. It drives round a block, 250
// legs a side.
constexpr double kBusyStep = 0.0001;
constexpr std::size_t kBusySideLegs = 250;

// What the plain track reports at position i of n.
const char* plainType(std::size_t i, std::size_t n, bool lurks) {
    if (lurks && i + 1 == n) return "潜伏GPS";
    if (i == 8) return "实时基站";
    if (lurks && i == 2) return "潜伏GPS";
    if (lurks && i == 4) return "潜伏基站";
    return "实时GPS";
}

// The short day: a ride north from 08:00, one stop, and a last move at 09:30. Legs run due north
// by 0.01 degrees, 0.01 x 3.1415926 / 180 x 6378.137 = 1.113 km, rounded 1.11 km.
// Summary card, by hand:
//   maximum speed: the moving speeds are 30, 45 and 36: "45km/h";
//   mileage: four legs of 1.11 km and one of 0 (08:30 to 08:40 stands still): "4.44公里";
//   driving time: 4 whole km at the mean speed (30 + 45 + 36) / 3 = 37: 4 / 37 is written 0.11,
//     and 11 hundredths of an hour are 11 x 60 / 100 = 6 whole minutes: "6分钟";
//   stop time: 08:00 to 09:30 is 90 minutes, less 6 of driving: 84 minutes, "1时24分".
struct ShortDayPoint {
    int minutes;  // after 08:00
    int northSteps;
    int speed;
};
constexpr ShortDayPoint kShortDay[ReplayTrack::kShortDayPoints] = {
    {0, 0, 0}, {10, 1, 30}, {20, 2, 45}, {30, 3, 36}, {40, 3, 0}, {90, 4, 0}};

void writeShortDay(std::string& out, const ReplayTrack::Origin& origin, std::time_t dayStart) {
    char item[kItemBytes];
    char time[32];
    char now[32];
    std::tm parts{};
    for (const auto& point : kShortDay) {
        const std::time_t at = dayStart + 8 * 3600 + point.minutes * 60;
        gmtime_r(&at, &parts);
        std::strftime(time, sizeof time, "%Y/%m/%d %H:%M:%S", &parts);
        // Reported at once, so the ride has no stop pins.
        const std::time_t reported = at + 10;
        gmtime_r(&reported, &parts);
        std::strftime(now, sizeof now, "%Y/%m/%d %H:%M:%S", &parts);
        std::snprintf(item, sizeof item,
                      "<item><spe>%d</spe><dir>0</dir><gpstime>%s</gpstime><lat>%.6f</lat><lon>%.6f</lon>"
                      "<nowtime>%s</nowtime><mil>0</mil><type>实时GPS</type><address>",
                      point.speed, time, origin.lat + 0.01 * point.northSteps, origin.lon, now);
        out += item;
        out += origin.address;
        out += kItemEnd;
    }
}

}  // namespace

std::optional<std::time_t> ReplayTrack::parseTime(const std::string& text) {
    // Digits where the pattern has them, the separators where it has them: nothing else.
    constexpr std::string_view kPattern = "dddd/dd/dd dd:dd:dd";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    const auto number = [&text](std::size_t at, std::size_t count) { return std::stoi(text.substr(at, count)); };
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)),
                                          std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!day.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const auto midnight = std::chrono::sys_days(day).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(midnight).count() + hour * 3600 + minute * 60 + second;
}

std::size_t ReplayTrack::mostBytes(const Origin& origin, std::time_t start, std::time_t end) {
    const std::size_t count = origin.shortDay && isWholeDay(start, end) ? kShortDayPoints
                              : origin.busy                             ? kBusyDayPoints
                                                                        : kPlainPoints;
    return count * (kItemBytes + origin.address.size() + kItemEnd.size());
}

void ReplayTrack::writeItems(std::string& out, const Origin& origin, std::time_t start, std::time_t end) {
    if (origin.shortDay && isWholeDay(start, end)) return writeShortDay(out, origin, start);
    const bool busy = origin.busy;
    const std::size_t count = busy ? kBusyDayPoints : kPlainPoints;
    const std::string& address = origin.address;
    out.reserve(out.size() + mostBytes(origin, start, end));

    char time[32];
    char now[32];
    char item[kItemBytes];
    std::tm parts{};
    const auto timeOf = [&](std::size_t i) {
        return start + static_cast<std::time_t>((end - start) * static_cast<double>(i) / count);
    };
    double lat = origin.lat;
    double lon = origin.lon;
    double mileage = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::time_t at = timeOf(i);
        gmtime_r(&at, &parts);
        std::strftime(time, sizeof time, "%Y/%m/%d %H:%M:%S", &parts);
        // The plain track stands still at 6 and 7; the busy one drives round its block.
        const bool stopped = !busy && (i == 6 || i == 7);
        // Each fix is reported at once, but for the first of the stop, whose report comes only
        // when the device moves on: the one stop of the track.
        const std::time_t reported = !busy && i == 6 ? timeOf(8) : at + 10;
        gmtime_r(&reported, &parts);
        std::strftime(now, sizeof now, "%Y/%m/%d %H:%M:%S", &parts);
        const char* type = busy ? "实时GPS" : plainType(i, count, origin.lurks);
        if (busy && i > 0) {
            // North, east, south, then west.
            const std::size_t side = (i / kBusySideLegs) % 4;
            lat += side == 0 ? kBusyStep : side == 2 ? -kBusyStep : 0;
            lon += side == 1 ? kBusyStep : side == 3 ? -kBusyStep : 0;
            mileage += 0.01;
        } else if (!stopped && i > 0) {
            lat += kStep;
            mileage += 0.05;
        }
        const int speed = stopped ? 0 : 30 + static_cast<int>(i % 20);
        std::snprintf(item, sizeof item,
                      "<item><spe>%d</spe><dir>%d</dir><gpstime>%s</gpstime><lat>%.6f</lat><lon>%.6f</lon>"
                      "<nowtime>%s</nowtime><mil>%.2f</mil><type>%s</type><address>",
                      speed, static_cast<int>((i * 15) % 360), time, lat, lon, now, mileage, type);
        out += item;
        out += address;
        out += kItemEnd;
    }
}

}  // namespace tracker::standin
