/*
 * Builds a 300 by 218 view with a black 168-point area on top for the video and a centered red
 * warning label below it. play passes the video's path and the completion callback to the phone
 * services player.
 */
#include "commands/TamperVideoView.h"

#include "platform/kits/PhoneServices.h"
#include "platform/ui/ImageStore.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::Rect;

TamperVideoView::TamperVideoView()
    : View(Rect{0, 0, 300, 218}), movie_(std::make_shared<platform::ui::View>(Rect{0, 0, 300, 168})) {
    setBackgroundColor(Color::white());
    movie_->setBackgroundColor(Color::black());
    addSubview(movie_);
    // The label starts at y 168, where the movie area ends. Its x of 5 plus its width of 295
    // reaches exactly the view's 300-point width.
    auto warning = std::make_shared<platform::ui::Label>(Rect{5, 168, 295, 50}, kWarning);
    warning->setTextColor(Color::rgb(1, 0, 0));
    warning->setBackgroundColor(Color::clear());
    warning->setTextAlignment(platform::ui::TextAlignment::Center);
    addSubview(warning);
}

// Built on each call by joining the shared image store's folder with the file name.
std::string TamperVideoView::videoPath() { return (platform::ui::ImageStore::shared().folder() / "03D.mp4").string(); }

void TamperVideoView::play(std::function<void()> finished) const {
    platform::kits::phoneServices().playVideo(videoPath(), std::move(finished));
}

}  // namespace tracker
