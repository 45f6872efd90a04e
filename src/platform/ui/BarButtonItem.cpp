/*
 * Holds a bar item's look and runs its action when pressed while enabled.
 */
#include "platform/ui/BarButtonItem.h"

#include <utility>

namespace platform::ui {

BarButtonItem::BarButtonItem(std::string title, Style style, Action action)
    : title_(viewText(std::move(title))), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::press() {
    if (!enabled_ || !action_) return;
    // Copied so the callable survives if it calls setAction and destroys action_ while it runs.
    auto action = action_;  // the action may replace itself
    action();
}

}  // namespace platform::ui
