#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>


namespace tracker::standin {

// The recorded track a demo device answers for a range: a few real-time GPS fixes, a stop and a
// base-station fix spread over the range, with lurk fixes for the long-standby models, whose
// tracks end on a lurk fix; a busy device answers a dense track for a whole day, driving round a
// block all day, and a short-day device a short morning ride. Deterministic for the same device and range.
class ReplayTrack {
public:
    static constexpr std::size_t kBusyDayPoints = 100000;

    // "yyyy/MM/dd HH:mm:ss" as seconds of wall time; none for any other text.
    static std::optional<std::time_t> parseTime(const std::string& text);
    struct Origin {
        double lat = 0;
        double lon = 0;
        std::string address;
        bool lurks = false;  // a long-standby model
        bool busy = false;   // answers the dense track for a whole day
        bool shortDay = false;  // answers a short morning ride for a whole day
    };
    static constexpr std::size_t kShortDayPoints = 6;

    static bool isWholeDay(std::time_t start, std::time_t end) { return start % 86400 == 0 && end == start + 86399; }
    // At most how many bytes writeItems() appends for the range, known without writing them.
    static std::size_t mostBytes(const Origin& origin, std::time_t start, std::time_t end);
    // Appends the items of the range [start, end] to `out`, written in place.
    static void writeItems(std::string& out, const Origin& origin, std::time_t start, std::time_t end);
};

}  // namespace tracker::standin
