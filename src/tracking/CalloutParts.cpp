/*
 * Builds the labels and picture buttons that the bubbles' contents use, each a new shared view
 * with the given frame.
 */
#include "tracking/CalloutParts.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;

std::shared_ptr<Label> CalloutParts::label(Rect frame, int lines) {
    auto label = std::make_shared<Label>(frame);
    // Uses the 12-point system font; the line count is the caller's, 1 by default.
    label->setFont(Font::system(kTextSize));
    label->setNumberOfLines(lines);
    label->setBackgroundColor(Color::clear());
    return label;
}

std::shared_ptr<Label> CalloutParts::titleLabel(Rect frame) {
    auto label = std::make_shared<Label>(frame);
    // Bold 15-point, with the label's own default line count.
    label->setFont(Font::boldSystem(15));
    label->setBackgroundColor(Color::clear());
    return label;
}

std::shared_ptr<platform::ui::Button> CalloutParts::pictureButton(Rect frame, std::string image,
                                                                  std::string outletName) {
    auto button = std::make_shared<platform::ui::Button>(frame);
    button->setImage(std::move(image));
    // The outlet name becomes the accessibility identifier, the only thing set here that tells
    // such buttons apart.
    button->setAccessibilityIdentifier(std::move(outletName));
    return button;
}

}  // namespace tracker
