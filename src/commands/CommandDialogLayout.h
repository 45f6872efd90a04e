#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace tracker {

// The look shared by the command screen's dialog contents: a white panel with a title over a
// thin line, and option rows 40 points apart, each a checkbox and its text under one button.
class CommandDialogLayout {
public:
    static constexpr const char* kCheckboxOn = "checkbox_on.png";
    static constexpr const char* kCheckboxOff = "checkbox_off.png";

    // One option row; a chosen row shows the ticked box and a black text, the others grey.
    struct Row {
        std::shared_ptr<platform::ui::ImageView> image;
        std::shared_ptr<platform::ui::Label> label;
        std::shared_ptr<platform::ui::Button> button;

        void setChosen(bool chosen) const;
    };

    static std::shared_ptr<platform::ui::View> panel(double width, double height, const std::string& title);
    // An entry field added to the panel, drawn as every dialog of the screen draws its fields: a
    // rounded box in the small system font.
    static std::shared_ptr<platform::ui::TextField> entryField(platform::ui::View& panel, platform::ui::Rect frame);
    // An entry field with a placeholder and a tag, telling `delegate` its edits.
    static std::shared_ptr<platform::ui::TextField> textField(platform::ui::View& panel, platform::ui::Rect frame,
                                                              const std::string& placeholder, int tag,
                                                              std::weak_ptr<platform::ui::TextFieldDelegate> delegate);
    // Row k (from 0) of the panel's options; its button's touch-up-inside runs `tapped` with the tag.
    static Row optionRow(platform::ui::View& panel, int k, const std::string& text, int tag,
                         std::function<void(int tag)> tapped);
};

}  // namespace tracker
