#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The plain progress indicator: a spinner with an optional text under it in a dark rounded box,
// over the whole key window with the background dimmed around it. The spinner turns while the
// indicator is shown; a text-only indicator (a short message) has none. Hiding takes it off the
// window.
class Hud : public View {
public:
    enum class Mode { Spinner, TextOnly };

    explicit Hud(std::optional<std::string> text = std::nullopt, Mode mode = Mode::Spinner);

    Mode mode() const { return mode_; }
    // The spinner, or null for a text-only indicator.
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }

    const std::optional<std::string>& labelText() const { return text_; }
    void setLabelText(std::optional<std::string> text);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);

    // False when there is no key window to show on.
    bool show(bool animated);
    void hide(bool animated);
    bool isShown() const { return superview() != nullptr; }

    // The HUDs on the key window, bottom first.
    static std::vector<std::shared_ptr<Hud>> visible();

private:
    Mode mode_;
    std::optional<std::string> text_;
    bool dimBackground_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
};

}  // namespace platform::ui
