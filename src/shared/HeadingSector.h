#pragma once

#include <string>
#include <string_view>

namespace tracker {

// The eight heading sectors a marker image turns by, each named by a two-letter suffix. The
// bounds are those of the compass words.
class HeadingSector {
public:
    // "ZB" for 0 to 22, 338 and more and every negative heading; "DB", "ZD", "DN", "ZN", "XN",
    // "ZX", "XB" for the 45-degree sectors between.
    static std::string_view sector(long long degrees);
    // The sector image of a family prefix: "103_run" at 90 degrees gives "103_run_ZD.png".
    static std::string imageName(std::string_view prefix, long long degrees);
};

}  // namespace tracker
