#pragma once

#include <memory>
#include <string>

#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"

namespace tracker {

// The shared progress indicator and the white navigation title of the screens.
class AppHelper {
public:
    // Shows a new indicator with the text on the key window and keeps it in the shared slot. An
    // indicator still shown from an earlier call is hidden first, so none is left up for good.
    static void showHUD(const std::string& text);
    // Hides the indicator in the slot; nothing happens when none was shown.
    static void removeHUD();
    // The indicator last shown (hidden or not), or null.
    static std::shared_ptr<platform::ui::Hud> hud();

    static constexpr const char* kTitleFont = "FZXiYuan-M01S";
    // A 200 x 44 label at the origin in white 19-point kTitleFont, centred; when that font is
    // not installed the label keeps its default font.
    static std::shared_ptr<platform::ui::Label> setTitleView(const std::string& title);
};

}  // namespace tracker
