#pragma once

#include <memory>
#include <string>

namespace tracker {

// The wake-up text sent through the service to a device whose SIM is an IoT card. One request at
// a time: a send while one is under way sends nothing.
class WakeUpSms : public std::enable_shared_from_this<WakeUpSms> {
public:
    static constexpr const char* kContent = "【QZT】SLEEP,0#";

    // False when an earlier request has not ended.
    bool wlxmsendWithMobile(const std::string& mobile, const std::string& content);
    bool inFlight() const { return inFlight_; }

private:
    bool inFlight_ = false;
};

}  // namespace tracker
