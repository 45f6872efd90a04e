#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace platform::kits {

enum class StatusBarStyle { Default, LightContent };

// What the phone's system does for the application outside its own screens: dialling, the
// pasteboard, the photo album, opening other applications, the badge, local notifications, the
// status bar and video playback.
class PhoneServices {
public:
    virtual ~PhoneServices() = default;
    virtual void call(const std::string& number) = 0;
    virtual void copyToPasteboard(const std::string& text) = 0;
    // Adds the picture to the photo album; `completion` is told on the main loop whether it was
    // saved (not when access to the album is refused).
    virtual void saveImageToPhotosAlbum(const ui::Image& image, std::function<void(bool saved)> completion) = 0;
    // False when no application takes the URL.
    virtual bool openURL(const std::string& url) = 0;
    // Plays the video file; `finished` runs on the main loop when playback has ended.
    virtual void playVideo(const std::string& resourcePath, std::function<void()> finished) = 0;
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;
    virtual void cancelAllLocalNotifications() = 0;
    virtual void setStatusBarStyle(StatusBarStyle style) = 0;
    virtual StatusBarStyle statusBarStyle() const = 0;
};

// The installed services: PhoneServicesStandin unless others were installed.
PhoneServices& phoneServices();
void installPhoneServices(std::shared_ptr<PhoneServices> services);

}  // namespace platform::kits
