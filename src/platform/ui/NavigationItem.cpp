/*
 * Every setter stores its value and then calls changed(), which runs the change handler if one is
 * set. Titles go through viewText before they are stored.
 */
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewText.h"

#include <utility>

namespace platform::ui {

void NavigationItem::changed() {
    // Without a handler, changes are only stored.
    if (changed_) changed_();
}

void NavigationItem::setTitle(std::optional<std::string> t) {
    title_ = viewText(std::move(t));
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_ = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_.clear();
    // A null item clears all right items.
    if (item) right_.push_back(std::move(item));
    changed();
}

void NavigationItem::setHidesBackButton(bool h) {
    hidesBackButton_ = h;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
}

}  // namespace platform::ui
