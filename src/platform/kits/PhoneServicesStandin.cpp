/*
 * Answers phone requests with report lines, since nothing is dialled, opened or played. Saving a
 * picture encodes it as PNG and tries IMG_1.png, IMG_2.png and so on in the Album folder until a
 * name is free. Its completion is posted to the main loop in every case, with false when encoding,
 * reading the folder or writing failed. Playing a video only schedules its end.
 */
#include "platform/kits/PhoneServicesStandin.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/AtomicFile.h"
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
    const auto bytes = image.pngData();
    // The next name nothing holds, not even a link leading elsewhere; the picture is written
    // whole beside it and only then given the name, which it never takes from a file made since.
    const AtomicFile writer([](const std::filesystem::path& from, const std::filesystem::path& to) {
        // RENAME_NOREPLACE fails rather than overwrite. A file made under that name after the
        // check is kept, and the save stops unsaved.
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    });
    std::optional<std::filesystem::path> saved;
    // When pngData gives nothing, the loop does not run and the save reports false.
    for (int n = 1; bytes && !saved; ++n) {
        const auto file = album / ("IMG_" + std::to_string(n) + ".png");
        std::error_code error;
        // symlink_status looks at the name itself, so a link counts as taken even when it is
        // broken. For example, with IMG_1.png and IMG_2.png present, n reaches 3 and IMG_3.png is
        // written.
        const auto type = std::filesystem::symlink_status(file, error).type();
        if (type == std::filesystem::file_type::none) break;  // the album cannot be looked into
        if (type != std::filesystem::file_type::not_found) continue;
        if (!writer.write(file, *bytes, 0600)) break;
        saved = file;
    }
    reportKitAction(saved ? "phone: saved a picture to the photo album as " + saved->string()
              : std::string("phone: the photo album did not take the picture"));
    // The completion is posted even on failure. The caller is always answered on the main loop,
    // never from inside this call.
    mainLoop().post([completion = std::move(completion), ok = saved.has_value()] { completion(ok); });
}

bool PhoneServicesStandin::openURL(const std::string& url) {
    reportKitAction("phone: open " + url);
    return true;
}

void PhoneServicesStandin::playVideo(const std::string& resourcePath, std::function<void()> finished) {
    reportKitAction("phone: play video " + resourcePath);
    // The path is captured by value, since the caller's reference need not outlive the delay.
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
