/*
 * Keeps a button's per-state titles, colours and images in maps and resolves them for the current
 * state. Setters store or erase one state's value. Getters take that state's value or fall back to
 * Normal's, so a value set only for Normal shows in every state.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {
    // Custom buttons start with white normal titles; a system button gets no title colour here.
    if (type_ == ButtonType::Custom) setTitleColor(Color::white());
}

template <class T>
std::optional<T> Button::lookup(const std::map<ControlState, T>& m, ControlState state) {
    if (auto it = m.find(state); it != m.end()) return it->second;
    // Fallback: a Highlighted lookup with only a Normal title gives the Normal title; with
    // neither, nullopt.
    if (auto it = m.find(ControlState::Normal); it != m.end()) return it->second;
    return std::nullopt;
}

template <class T>
void Button::store(std::map<ControlState, T>& m, std::optional<T> v, ControlState state) {
    if (v) {
        m[state] = std::move(*v);
    } else {
        // Clearing with nullopt erases the entry, so that state falls back to Normal again.
        m.erase(state);
    }
}

void Button::setTitle(std::optional<std::string> title, ControlState state) { store(titles_, viewText(std::move(title)), state); }
std::optional<std::string> Button::title(ControlState state) const { return lookup(titles_, state); }
void Button::setTitleColor(std::optional<Color> color, ControlState state) { store(titleColors_, color, state); }
std::optional<Color> Button::titleColor(ControlState state) const { return lookup(titleColors_, state); }
void Button::setTitleShadowColor(std::optional<Color> color, ControlState state) {
    store(titleShadowColors_, std::move(color), state);
}
std::optional<Color> Button::titleShadowColor(ControlState state) const { return lookup(titleShadowColors_, state); }
void Button::setImage(std::optional<std::string> name, ControlState state) { store(images_, std::move(name), state); }
std::optional<std::string> Button::image(ControlState state) const { return lookup(images_, state); }
void Button::setBackgroundImage(std::optional<std::string> name, ControlState state) {
    store(backgroundImages_, std::move(name), state);
}
std::optional<std::string> Button::backgroundImage(ControlState state) const { return lookup(backgroundImages_, state); }

ControlState Button::state() const {
    // First match wins: a disabled selected button reports Disabled, and a selected highlighted
    // one reports Selected.
    if (!isEnabled()) return ControlState::Disabled;
    if (isSelected()) return ControlState::Selected;
    if (isHighlighted()) return ControlState::Highlighted;
    return ControlState::Normal;
}

}  // namespace platform::ui
