#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Notification.h"
#include "platform/core/Observation.h"

namespace platform {

// Notifications by name, delivered on the main loop. Names in use: "novbtn" (no user
// information) and "sendDeviceMessage" (user information key "content").
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();

    // Calls the handler for every later post of the name until the observation goes.
    Observation observe(std::string name, Handler handler);
    // Queues delivery on the main loop; safe from any thread. Observers present when the
    // notification is delivered receive it, in the order they started observing.
    void post(std::string name, std::map<std::string, std::string> userInfo = {});

private:
    struct Registry;
    std::shared_ptr<Registry> registry_;
};

NotificationCenter& notificationCenter();
void installNotificationCenter(std::shared_ptr<NotificationCenter> center);

}  // namespace platform
