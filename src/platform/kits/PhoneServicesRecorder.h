#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/kits/PhoneServices.h"

namespace platform::kits {

// Phone services for tests: every request is recorded as one line ("call 10086", "badge 0",
// "cancel local notifications", "status bar light") in the order asked.
class PhoneServicesRecorder final : public PhoneServices {
public:
    void call(const std::string& number) override { asked_.push_back("call " + number); }
    void copyToPasteboard(const std::string& text) override { asked_.push_back("copy " + text); }
    // Recorded with the picture's pixel size ("save image 290x290"); the album takes it unless
    // refuseAlbum() was called.
    void saveImageToPhotosAlbum(const ui::Image& image, std::function<void(bool saved)> completion) override {
        asked_.push_back("save image " + std::to_string(image.pixelWidth()) + "x" + std::to_string(image.pixelHeight()));
        platform::mainLoop().post([completion = std::move(completion), saved = !albumRefused_] { completion(saved); });
    }
    void refuseAlbum() { albumRefused_ = true; }
    bool openURL(const std::string& url) override {
        asked_.push_back("open " + url);
        return true;
    }
    void playVideo(const std::string& resourcePath, std::function<void()> finished) override {
        asked_.push_back("play " + resourcePath);
        videoFinished_ = std::move(finished);
    }
    // Ends the video last played, as its end of playback would.
    void finishVideo() {
        if (auto finished = std::exchange(videoFinished_, nullptr)) finished();
    }
    void setApplicationIconBadgeNumber(int number) override {
        badge_ = number;
        asked_.push_back("badge " + std::to_string(number));
    }
    int applicationIconBadgeNumber() const override { return badge_; }
    void cancelAllLocalNotifications() override { asked_.push_back("cancel local notifications"); }
    void setStatusBarStyle(StatusBarStyle style) override {
        style_ = style;
        asked_.push_back(style == StatusBarStyle::LightContent ? "status bar light" : "status bar default");
    }
    StatusBarStyle statusBarStyle() const override { return style_; }

    const std::vector<std::string>& asked() const { return asked_; }
    void clear() { asked_.clear(); }

private:
    std::vector<std::string> asked_;
    std::function<void()> videoFinished_;
    int badge_ = 0;
    StatusBarStyle style_ = StatusBarStyle::Default;
    bool albumRefused_ = false;
};

}  // namespace platform::kits
