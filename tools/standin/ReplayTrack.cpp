#include "standin/ReplayTrack.h"

#include <cstdio>

namespace tracker::standin {

namespace {

constexpr std::size_t kPlainPoints = 10;
constexpr std::size_t kItemBytes = 240;  // room for one item, for the up-front reservation
constexpr double kStep = 0.0005;         // about 50 metres between moving fixes

// What the plain track reports at position i.
const char* plainType(std::size_t i, bool lurks) {
    if (i == 8) return "实时基站";
    if (lurks && i == 2) return "潜伏GPS";
    if (lurks && i == 4) return "潜伏基站";
    return "实时GPS";
}

}  // namespace

std::optional<std::time_t> ReplayTrack::parseTime(const std::string& text) {
    std::tm parts{};
    char tail = 0;
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon,
                                         &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &tail) != 6) {
        return std::nullopt;
    }
    if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 59) {
        return std::nullopt;
    }
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return timegm(&parts);
}

void ReplayTrack::writeItems(std::string& out, const Origin& origin, std::time_t start, std::time_t end) {
    const bool busy = origin.busy;
    const std::size_t count = busy ? kBusyDayPoints : kPlainPoints;
    const std::string& address = origin.address;
    out.reserve(out.size() + count * (kItemBytes + address.size()));

    char time[32];
    char now[32];
    char item[kItemBytes];
    std::tm parts{};
    gmtime_r(&end, &parts);
    std::strftime(now, sizeof now, "%Y/%m/%d %H:%M:%S", &parts);
    double lat = origin.lat;
    double lon = origin.lon;
    double mileage = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::time_t at = start + static_cast<std::time_t>((end - start) * static_cast<double>(i) / count);
        gmtime_r(&at, &parts);
        std::strftime(time, sizeof time, "%Y/%m/%d %H:%M:%S", &parts);
        // The plain track stands still at 6 and 7; the busy one moves in a slow square.
        const bool stopped = !busy && (i == 6 || i == 7);
        const char* type = busy ? "实时GPS" : plainType(i, origin.lurks);
        if (!stopped && i > 0) {
            lat += (i / 250) % 2 == 0 ? kStep / (busy ? 50 : 1) : 0;
            lon += (i / 250) % 2 == 1 ? kStep / (busy ? 50 : 1) : 0;
            mileage += busy ? 0.001 : 0.05;
        }
        const int speed = stopped ? 0 : 30 + static_cast<int>(i % 20);
        std::snprintf(item, sizeof item,
                      "<item><spe>%d</spe><dir>%d</dir><gpstime>%s</gpstime><lat>%.6f</lat><lon>%.6f</lon>"
                      "<nowtime>%s</nowtime><mil>%.2f</mil><type>%s</type><address>",
                      speed, static_cast<int>((i * 15) % 360), time, lat, lon, now, mileage, type);
        out += item;
        out += address;
        out += "</address></item>";
    }
}

}  // namespace tracker::standin
