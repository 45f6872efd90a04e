#pragma once

#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// Shows an image by name; no image is none (as a lookup of a missing image gives). A picture
// made at run time (one loaded from the network) is shown in place of the named image.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {}, std::optional<std::string> image = std::nullopt);

    const std::optional<std::string>& image() const { return image_; }
    void setImage(std::optional<std::string> name) { image_ = std::move(name); }
    const std::optional<Image>& picture() const { return picture_; }
    void setPicture(std::optional<Image> picture) { picture_ = std::move(picture); }
    const std::optional<std::string>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<std::string> name) { highlightedImage_ = std::move(name); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }

private:
    std::optional<std::string> image_;
    std::optional<Image> picture_;
    std::optional<std::string> highlightedImage_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform::ui
