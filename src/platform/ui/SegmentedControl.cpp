/*
 * Keeps the segment titles, each passed through viewText, and a selected index that is either
 * kNoSegment or in range. Every index argument is checked, and only a user choice of a different
 * segment sends value-changed.
 */
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, Rect frame)
    : Control(frame), items_(std::move(items)) {
    for (auto& item : items_) item = viewText(std::move(item));
}

void SegmentedControl::setTitle(std::string title, int segment) {
    // An out-of-range segment is ignored; the selection is left unchanged.
    if (segment >= 0 && segment < numberOfSegments()) items_[static_cast<std::size_t>(segment)] = viewText(std::move(title));
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(int segment) const {
    if (segment < 0 || segment >= numberOfSegments()) return std::nullopt;
    return items_[static_cast<std::size_t>(segment)];
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Selecting from code sends no event.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
}

void SegmentedControl::userSelectSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    // Tapping the segment already selected sends nothing.
    const bool changed = index != selected_;
    selected_ = index;
    if (changed) sendActions(ControlEvent::ValueChanged);
}

}  // namespace platform::ui
