#include "platform/kits/PhoneServicesStandin.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace platform::kits {

void PhoneServicesStandin::call(const std::string& number) { log("phone: call " + number); }

void PhoneServicesStandin::copyToPasteboard(const std::string& text) {
    log("phone: copied " + std::to_string(text.size()) + " bytes to the pasteboard");
}

void PhoneServicesStandin::saveImageToPhotosAlbum(const std::string& imageName) {
    log("phone: saved image " + imageName + " to the photo album");
}

bool PhoneServicesStandin::openURL(const std::string& url) {
    log("phone: open " + url);
    return true;
}

void PhoneServicesStandin::playVideo(const std::string& resourcePath, std::function<void()> finished) {
    log("phone: play video " + resourcePath);
    mainLoop().after(std::chrono::seconds(kVideoSeconds), [resourcePath, finished = std::move(finished)] {
        log("phone: video ended " + resourcePath);
        if (finished) finished();
    });
}

void PhoneServicesStandin::setApplicationIconBadgeNumber(int number) { badge_ = number; }

void PhoneServicesStandin::cancelAllLocalNotifications() {}

}  // namespace platform::kits
