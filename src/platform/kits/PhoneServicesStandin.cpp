#include "platform/kits/PhoneServicesStandin.h"

#include <filesystem>
#include <system_error>

#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/kits/KitReport.h"

namespace platform::kits {

void PhoneServicesStandin::call(const std::string& number) { reportKitAction("phone: call " + number); }

void PhoneServicesStandin::copyToPasteboard(const std::string& text) {
    reportKitAction("phone: copied " + std::to_string(text.size()) + " bytes to the pasteboard");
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
    reportKitAction(saved ? "phone: saved a picture to the photo album as " + file.string()
              : std::string("phone: the photo album did not take the picture"));
    mainLoop().post([completion = std::move(completion), saved] { completion(saved); });
}

bool PhoneServicesStandin::openURL(const std::string& url) {
    reportKitAction("phone: open " + url);
    return true;
}

void PhoneServicesStandin::playVideo(const std::string& resourcePath, std::function<void()> finished) {
    reportKitAction("phone: play video " + resourcePath);
    mainLoop().after(std::chrono::seconds(kVideoSeconds), [resourcePath, finished = std::move(finished)] {
        reportKitAction("phone: video ended " + resourcePath);
        if (finished) finished();
    });
}

void PhoneServicesStandin::setApplicationIconBadgeNumber(int number) {
    badge_ = number;
    reportKitAction("phone: badge " + std::to_string(number));
}

void PhoneServicesStandin::cancelAllLocalNotifications() { reportKitAction("phone: local notifications cancelled"); }

}  // namespace platform::kits
