#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>


namespace tracker::standin {

// The recorded track a demo device answers for a range: a few real-time GPS fixes, a stop and a
// base-station fix spread over the range, with lurk fixes for the long-standby models; a busy
// device answers a dense track for a whole day. Deterministic for the same device and range.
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
    };

    static bool isWholeDay(std::time_t start, std::time_t end) { return start % 86400 == 0 && end == start + 86399; }
    // Appends the items of the range [start, end] to `out`, written in place.
    static void writeItems(std::string& out, const Origin& origin, std::time_t start, std::time_t end);
};

}  // namespace tracker::standin
