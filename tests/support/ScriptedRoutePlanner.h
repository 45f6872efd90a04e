#pragma once

#include <cstddef>
#include <vector>

#include "platform/map/RoutePlanner.h"

namespace support {

// A route planner for tests: records every search and lets the test answer any of them, in any
// order and as late as it likes; refuses to send while `refuses` is set.
class ScriptedRoutePlanner final : public platform::map::RoutePlanner {
public:
    struct Search {
        platform::Coordinate from;
        platform::Coordinate to;
        Completion done;
    };

    bool planDrivingRoute(platform::Coordinate from, platform::Coordinate to, Completion done) override;

    const std::vector<Search>& searches() const { return searches_; }
    // Answers the search with the index (once); the outcome reaches the delegate on the next
    // turn of the main loop.
    void answer(std::size_t index, const platform::map::DrivingRouteResult& result, int errorCode = 0);

    bool refuses = false;

private:
    std::vector<Search> searches_;
};

}  // namespace support
