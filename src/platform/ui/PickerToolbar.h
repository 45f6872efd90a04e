#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// The strip with the done button above a picker that stands at the bottom of the key window.
class PickerToolbar {
public:
    static constexpr double kHeight = 44;
    static constexpr double kWheelHeight = 216;

    // Puts the picker over the whole width at the bottom of the key window and gives it a strip
    // whose button "完成" runs `done`. Returns the strip. The picker belongs to the screen the
    // user sees then, and goes when that screen stops being shown.
    static std::shared_ptr<View> present(const std::shared_ptr<View>& picker, std::function<void()> done);
    // The same, with the picker's own done().
    template <class Picker>
    static std::shared_ptr<View> present(const std::shared_ptr<Picker>& picker) {
        std::weak_ptr<Picker> weak = picker;
        return present(picker, [weak] {
            if (auto held = weak.lock()) held->done();
        });
    }
    // Takes down the pickers of a screen that stops being shown and of the screens inside it.
    static void dismissFor(const ViewController& leaving);
};

}  // namespace platform::ui
