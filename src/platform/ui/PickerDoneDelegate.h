#pragma once

#include <string>

namespace platform::ui {

class View;

// The screen's answer to the done button of a bottom picker; it tells its pickers apart by tag.
class PickerDoneDelegate {
public:
    virtual ~PickerDoneDelegate() = default;
    virtual void pickerDone(View& picker, const std::string& result) = 0;
};

}  // namespace platform::ui
