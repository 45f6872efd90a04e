/*
 * Lays out a navigation bar from a NavigationItem each time show is called. Every subview is
 * removed first. The left item, or else a back button, is placed from the left margin, right items
 * are stacked from the right edge inward, and the title view or a title label takes the room
 * between them. itemView turns a bar item into a view: the item's own custom view, or a text
 * button that presses the item. Only a back button made here is kept in backButton_.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextMeasure.h"

namespace platform::ui {

namespace {
constexpr double kItemWidth = 60;
constexpr double kMargin = 8;

// A bar item as a view: its custom view, or a text button that presses the item.
std::shared_ptr<View> itemView(const std::shared_ptr<BarButtonItem>& item, std::optional<Color> tint) {
    // A custom view is returned as it is, so it keeps its own frame, and the bar's tint is not
    // applied to it.
    if (item->customView()) return item->customView();
    auto button = std::make_shared<Button>();
    button->setTitle(item->title());
    button->setTitleColor(item->tintColor() ? item->tintColor() : tint);
    button->setEnabled(item->isEnabled());
    button->setTag(item->tag());
    // The button holds its item weakly, so pressing it after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto it = weak.lock()) it->press();
    });
    return button;
}
}  // namespace

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

// The title takes the room between the left and right items: centred on the bar where it fits
// there, else moved over within the room, and cut short when even the room is too narrow.
Rect NavigationBar::titleFrame(double width, double leftEdge, double rightEdge) const {
    const double barWidth = frame().width;
    const double room = std::max(0.0, rightEdge - leftEdge);
    width = std::min(width, room);
    // On a 320-point bar with edges 76 and 244, a 100-wide title sits centred at 110. A 200-wide
    // one is cut to the room of 168 and pushed to 76.
    const double x = std::clamp(barWidth / 2 - width / 2, leftEdge, rightEdge - width);
    return {x, 0, width, frame().height};
}

void NavigationBar::show(const NavigationItem& item, const std::optional<std::string>& title,
                         const std::optional<std::string>& back, std::function<void()> goBack) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    // A title view takes the place of the text title, so no title is recorded then.
    shownTitle_ = item.titleView() ? std::nullopt : title;
    backButton_.reset();

    const double w = frame().width;
    const double h = frame().height;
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
    double leftEdge = kMargin;
    if (left) {
        Rect f = left->frame();
        // A view with no size gets 60 points of width and the bar's height less both margins: 28
        // on a 44-point bar.
        if (f.width <= 0 || f.height <= 0) f = {0, 0, kItemWidth, h - 2 * kMargin};
        left->setFrame({kMargin, (h - f.height) / 2, f.width, f.height});
        leftEdge = left->frame().maxX() + kMargin;
    }
    std::vector<std::shared_ptr<View>> rights;
    double right = w - kMargin;
    for (const auto& it : item.rightBarButtonItems()) {
        auto v = itemView(it, tintColor_);
        Rect f = v->frame();
        if (f.width <= 0 || f.height <= 0) f = {0, 0, kItemWidth, h - 2 * kMargin};
        // On a 320-point bar, two unsized items sit at x 252 and 184, leaving a right edge of 176
        // for the title.
        right -= f.width;
        v->setFrame({right, (h - f.height) / 2, f.width, f.height});
        rights.push_back(std::move(v));
        right -= kMargin;
    }
    const double rightEdge = right;

    if (item.titleView()) {
        auto tv = item.titleView();
        const Rect f = titleFrame(tv->frame().width, leftEdge, rightEdge);
        tv->setFrame({f.x, (h - tv->frame().height) / 2, f.width, tv->frame().height});
        addSubview(tv);
    } else if (title) {
        auto label = std::make_shared<Label>(Rect{}, *title);
        label->setTextAlignment(TextAlignment::Center);
        if (titleTextAttributes_.color) label->setTextColor(*titleTextAttributes_.color);
        if (titleTextAttributes_.font) label->setFont(*titleTextAttributes_.font);
        label->setFrame(titleFrame(TextMeasure::sizeOf(*title, label->font(), {}).width, leftEdge, rightEdge));
        addSubview(label);
    }
    if (left) addSubview(left);
    for (const auto& v : rights) addSubview(v);
}

}  // namespace platform::ui
