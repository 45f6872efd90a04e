#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/core/Clock.h"
#include "platform/ui/View.h"

namespace platform {
class Timer;
}

namespace platform::ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// Shows an image by name; no image is none (as a lookup of a missing image gives). A picture
// made at run time (one loaded from the network) is shown in place of the named image. It can
// also play a list of frames on the main loop, a number of cycles, then show its image again.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {}, std::optional<std::string> image = std::nullopt);
    ~ImageView() override;

    const std::optional<std::string>& image() const { return image_; }
    void setImage(std::optional<std::string> name) { image_ = std::move(name); }
    const std::optional<Image>& picture() const { return picture_; }
    void setPicture(std::optional<Image> picture) { picture_ = std::move(picture); }
    const std::optional<std::string>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<std::string> name) { highlightedImage_ = std::move(name); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }

    // Frame animation: the frames, the time of one cycle and the number of cycles (0: endless).
    const std::vector<std::string>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::string> names) { animationImages_ = std::move(names); }
    Duration animationDuration() const { return animationDuration_; }
    void setAnimationDuration(Duration d) { animationDuration_ = d; }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    // Starting again restarts from the first frame.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return static_cast<bool>(animationStart_); }
    // The frame shown now while animating, else the image.
    std::optional<std::string> displayedImage() const;

private:
    std::optional<std::string> image_;
    std::optional<Image> picture_;
    std::optional<std::string> highlightedImage_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::vector<std::string> animationImages_;
    Duration animationDuration_{};
    int animationRepeatCount_ = 0;
    std::optional<TimePoint> animationStart_;
    std::shared_ptr<Timer> animationEnd_;
};

}  // namespace platform::ui
