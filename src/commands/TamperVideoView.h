#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// The tamper video dialog's content: the video "03D.mp4" over the red warning that the
// device cannot lurk while its tamper switch is open.
class TamperVideoView : public platform::ui::View {
public:
    static constexpr const char* kWarning = "防拆开关弹起!无法进入潜伏模式.";

    TamperVideoView();

    // Where the video plays; taken out of the view when playback has ended.
    const std::shared_ptr<platform::ui::View>& movie() const { return movie_; }
    static std::string videoPath();
    // Starts playback at once; `finished` runs when it has ended.
    void play(std::function<void()> finished) const;

private:
    std::shared_ptr<platform::ui::View> movie_;
};

}  // namespace tracker
