#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace tracker {

// The content of the replay chooser: a title over four rows (today, yesterday, the day before,
// a custom range), each a button tagged 101 to 104.
class PlaybackChooser {
public:
    static constexpr int kFirstRowTag = 101;
    static constexpr int kLastRowTag = 104;

    // `rowPressed` gets the pressed row's tag.
    static std::shared_ptr<platform::ui::View> customPlaybackDialog(std::function<void(int tag)> rowPressed);
    // The row's title, which is also the replay mode; none for any other tag.
    static std::optional<std::string> titleForTag(int tag);
};

}  // namespace tracker
