#pragma once

#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// Shows an image by name; no image is none (as a lookup of a missing image gives).
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {}, std::optional<std::string> image = std::nullopt);

    const std::optional<std::string>& image() const { return image_; }
    void setImage(std::optional<std::string> name) { image_ = std::move(name); }
    const std::optional<std::string>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<std::string> name) { highlightedImage_ = std::move(name); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }

private:
    std::optional<std::string> image_;
    std::optional<std::string> highlightedImage_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform::ui
