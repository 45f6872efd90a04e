#pragma once

#include "platform/kits/PhoneServices.h"

namespace platform::kits {

// The program's phone services: there is no phone, so each request becomes one report line
// ("phone: call 10086", see KitReport) for the person at the console, and the badge and status
// bar are kept.
// The photo album is the folder "Album" in the application's home: a saved picture becomes the
// next free "IMG_n.png" there, whole or not at all.
// The pasteboard's text is not written out: it may be anything the user copied.
class PhoneServicesStandin final : public PhoneServices {
public:
    static constexpr int kVideoSeconds = 3;

    void call(const std::string& number) override;
    void copyToPasteboard(const std::string& text) override;
    void saveImageToPhotosAlbum(const ui::Image& image, std::function<void(bool saved)> completion) override;
    bool openURL(const std::string& url) override;
    // Nothing is shown: the video ends kVideoSeconds after it started.
    void playVideo(const std::string& resourcePath, std::function<void()> finished) override;
    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const override { return badge_; }
    void cancelAllLocalNotifications() override;
    void setStatusBarStyle(StatusBarStyle style) override { style_ = style; }
    StatusBarStyle statusBarStyle() const override { return style_; }

private:
    int badge_ = 0;
    StatusBarStyle style_ = StatusBarStyle::Default;
};

}  // namespace platform::kits
