#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

class NavigationItem;

// The title text style of a navigation bar.
struct TitleTextAttributes {
    std::optional<Color> color;
    std::optional<Font> font;
    std::optional<Color> shadowColor;
    Size shadowOffset;
    bool operator==(const TitleTextAttributes&) const = default;
};

// The bar above a navigation stack. Its subviews show the top item: a title label (or the
// title view), the left item or back button, and the right items as buttons, so the driver
// finds them like any other view.
class NavigationBar : public View {
public:
    enum class BarStyle { Default, Black };

    explicit NavigationBar(Rect frame);

    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s) { barStyle_ = s; }
    const std::optional<std::string>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::optional<std::string> name) { backgroundImage_ = std::move(name); }
    const TitleTextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(const TitleTextAttributes& a) { titleTextAttributes_ = a; }

    // The title shown now (the title view's text is not included).
    const std::optional<std::string>& shownTitle() const { return shownTitle_; }

    // The back button shown now, or null.
    std::shared_ptr<View> backButton() const { return backButton_.lock(); }

    // Rebuilds the contents. back: the back button's title, or none when there is no back button.
    void show(const NavigationItem& item, const std::optional<std::string>& title,
              const std::optional<std::string>& back, std::function<void()> goBack);

private:
    Rect titleFrame(double width, double leftEdge, double rightEdge) const;

    std::optional<Color> barTintColor_;
    std::optional<Color> tintColor_;
    bool translucent_ = true;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<std::string> backgroundImage_;
    TitleTextAttributes titleTextAttributes_;
    std::optional<std::string> shownTitle_;
    std::weak_ptr<View> backButton_;
};

}  // namespace platform::ui
