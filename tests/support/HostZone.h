#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "util/SystemUtil.h"

namespace tracker::testing {

// The host's zone set through TZ while it lives, and the phone's zone left to the host: what a
// phone in that zone reads.
class HostZone {
public:
    explicit HostZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) kept_ = tz;
        setenv("TZ", zone, 1);
        SystemUtil::setLocalTimeZone(std::nullopt);
    }
    ~HostZone() {
        if (kept_) setenv("TZ", kept_->c_str(), 1);
        else unsetenv("TZ");
    }
    HostZone(const HostZone&) = delete;
    HostZone& operator=(const HostZone&) = delete;

private:
    std::optional<std::string> kept_;
};

}  // namespace tracker::testing
