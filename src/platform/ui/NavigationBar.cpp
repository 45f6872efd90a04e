#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace platform::ui {

namespace {
constexpr double kItemWidth = 60;
constexpr double kMargin = 8;

// A bar item as a view: its custom view, or a text button that presses the item.
std::shared_ptr<View> itemView(const std::shared_ptr<BarButtonItem>& item, std::optional<Color> tint) {
    if (item->customView()) return item->customView();
    auto button = std::make_shared<Button>();
    button->setTitle(item->title());
    button->setTitleColor(item->tintColor() ? item->tintColor() : tint);
    button->setEnabled(item->isEnabled());
    button->setTag(item->tag());
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto it = weak.lock()) it->press();
    });
    return button;
}
}  // namespace

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

void NavigationBar::show(const NavigationItem& item, const std::optional<std::string>& title,
                         const std::optional<std::string>& back, std::function<void()> goBack) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    shownTitle_ = item.titleView() ? std::nullopt : title;
    backButton_.reset();

    const double w = frame().width;
    const double h = frame().height;
    if (item.titleView()) {
        auto tv = item.titleView();
        tv->setCenter({w / 2, h / 2});
        addSubview(tv);
    } else if (title) {
        auto label = std::make_shared<Label>(Rect{kItemWidth + kMargin, 0, w - 2 * (kItemWidth + kMargin), h}, *title);
        label->setTextAlignment(TextAlignment::Center);
        if (titleTextAttributes_.color) label->setTextColor(*titleTextAttributes_.color);
        if (titleTextAttributes_.font) label->setFont(*titleTextAttributes_.font);
        addSubview(label);
    }

    std::shared_ptr<View> left;
    if (item.leftBarButtonItem()) {
        left = itemView(item.leftBarButtonItem(), tintColor_);
    } else if (back && !item.hidesBackButton()) {
        auto button = std::make_shared<Button>();
        button->setTitle(*back);
        button->setTitleColor(tintColor_);
        button->addTarget(ControlEvent::TouchUpInside, [goBack = std::move(goBack)](Control&) {
            if (goBack) goBack();
        });
        left = button;
        backButton_ = button;
    }
    if (left) {
        Rect f = left->frame();
        if (f.width <= 0 || f.height <= 0) f = {0, 0, kItemWidth, h - 2 * kMargin};
        left->setFrame({kMargin, (h - f.height) / 2, f.width, f.height});
        addSubview(left);
    }

    double right = w - kMargin;
    for (const auto& it : item.rightBarButtonItems()) {
        auto v = itemView(it, tintColor_);
        Rect f = v->frame();
        if (f.width <= 0 || f.height <= 0) f = {0, 0, kItemWidth, h - 2 * kMargin};
        right -= f.width;
        v->setFrame({right, (h - f.height) / 2, f.width, f.height});
        addSubview(v);
        right -= kMargin;
    }
}

}  // namespace platform::ui
