#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

class View;

// An item of the navigation bar: a text item with a style and tint, or a custom view (usually
// a Button, whose own actions then apply).
class BarButtonItem {
public:
    enum class Style { Plain, Bordered, Done };
    using Action = std::function<void()>;

    BarButtonItem(std::string title, Style style, Action action);
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = viewText(std::move(t)); }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setAction(Action a) { action_ = std::move(a); }

    // What pressing the item does (a text item only; a custom view handles its own touches).
    void press();

private:
    std::string title_;
    Style style_ = Style::Plain;
    std::optional<Color> tintColor_;
    bool enabled_ = true;
    int tag_ = 0;
    std::shared_ptr<View> customView_;
    Action action_;
};

}  // namespace platform::ui
