/*
 * Declares SegmentedControl, a Control over segment titles whose number is fixed at construction,
 * with a selected index and an optional tint.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

// Segments with titles; value-changed is sent when the user taps another segment.
class SegmentedControl : public Control {
public:
    // The selected index when no segment is selected.
    static constexpr int kNoSegment = -1;

    // The titles go through viewText; nothing is selected at first.
    explicit SegmentedControl(std::vector<std::string> items = {}, Rect frame = {});

    const std::vector<std::string>& items() const { return items_; }
    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    void setTitle(std::string title, int segment);
    // None for an out-of-range index.
    std::optional<std::string> titleForSegmentAtIndex(int segment) const;
    int selectedSegmentIndex() const { return selected_; }
    // Out-of-range indexes select nothing.
    void setSelectedSegmentIndex(int index);
    // Stored only.
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }

    // Ignores out-of-range indexes and sends value-changed only when the selection changes.
    void userSelectSegment(int index);

private:
    std::vector<std::string> items_;
    int selected_ = kNoSegment;
    std::optional<Color> tint_;
};

}  // namespace platform::ui
