#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace tracker {

// The pieces the bubbles' contents are built of, so that every bubble reads alike.
class CalloutParts {
public:
    static constexpr double kTextSize = 12;

    // A clear label of the text size, on the given number of lines.
    static std::shared_ptr<platform::ui::Label> label(platform::ui::Rect frame, int lines = 1);
    // The device's name at the head of a bubble.
    static std::shared_ptr<platform::ui::Label> titleLabel(platform::ui::Rect frame);
    // A button that shows a picture and no text; the outlet's name tells it apart.
    static std::shared_ptr<platform::ui::Button> pictureButton(platform::ui::Rect frame, std::string image,
                                                               std::string outletName);
};

}  // namespace tracker
