#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

namespace platform::ui {

enum class ControlState { Normal, Highlighted, Selected, Disabled };

// A custom button draws only what it is given (its titles white unless coloured); a system
// button's titles take the system tint unless coloured.
enum class ButtonType { Custom, System };

// A button with titles, title colours, title shadow colours, images and background images per
// state; a state without its own value shows the normal one. Images are names.
class Button : public Control {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    std::optional<std::string> title(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    std::optional<Color> titleColor(ControlState state) const;
    void setTitleShadowColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    std::optional<Color> titleShadowColor(ControlState state) const;
    void setImage(std::optional<std::string> name, ControlState state = ControlState::Normal);
    std::optional<std::string> image(ControlState state) const;
    void setBackgroundImage(std::optional<std::string> name, ControlState state = ControlState::Normal);
    std::optional<std::string> backgroundImage(ControlState state) const;

    // The state shown now: disabled, then selected, then highlighted, else normal.
    ControlState state() const;
    std::optional<std::string> currentTitle() const { return title(state()); }
    std::optional<Color> currentTitleColor() const { return titleColor(state()); }
    std::optional<std::string> currentImage() const { return image(state()); }
    std::optional<std::string> currentBackgroundImage() const { return backgroundImage(state()); }

    const Font& titleFont() const { return font_; }
    void setTitleFont(Font f) { font_ = std::move(f); }
    // Where the title's shadow falls, in points (y grows downwards).
    Size titleShadowOffset() const { return titleShadowOffset_; }
    void setTitleShadowOffset(Size offset) { titleShadowOffset_ = offset; }
    // A glow under the finger while the button is held.
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouch_ = shows; }

private:
    template <class T>
    static std::optional<T> lookup(const std::map<ControlState, T>& m, ControlState state);
    template <class T>
    static void store(std::map<ControlState, T>& m, std::optional<T> v, ControlState state);

    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, Color> titleShadowColors_;
    std::map<ControlState, std::string> images_;
    std::map<ControlState, std::string> backgroundImages_;
    ButtonType type_;
    Font font_ = Font::system(15);
    Size titleShadowOffset_;
    bool showsTouch_ = false;
};

}  // namespace platform::ui
