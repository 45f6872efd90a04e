#include "platform/kits/PhoneServicesStandin.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"

namespace platform::kits {

void PhoneServicesStandin::call(const std::string& number) { log("phone: call " + number); }

void PhoneServicesStandin::copyToPasteboard(const std::string& text) {
    log("phone: copied " + std::to_string(text.size()) + " bytes to the pasteboard");
}

void PhoneServicesStandin::saveImageToPhotosAlbum(const ui::Image& image, std::function<void(bool saved)> completion) {
    const std::filesystem::path album = std::filesystem::path(deviceInfo().homeFolder()) / "Album";
    std::error_code error;
    std::filesystem::create_directories(album, error);
    std::filesystem::path file;
    for (int n = 1; !error; ++n) {
        file = album / ("IMG_" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file, error)) break;
    }
    const bool saved = !error && image.writePng(file);
    log(saved ? "phone: saved a picture to the photo album as " + file.string()
              : std::string("phone: the photo album did not take the picture"));
    mainLoop().post([completion = std::move(completion), saved] { completion(saved); });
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
