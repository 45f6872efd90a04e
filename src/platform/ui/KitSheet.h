#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

// What an outside kit lays over the application while it handles a request (the payment kit's
// sheet): the whole key window dimmed, so nothing of the application can be touched, and a panel
// along the bottom with one line of text. The kit takes it away when it is done.
class KitSheet : public View {
public:
    // `kind` names the sheet ("payment"), `text` is what its panel shows.
    KitSheet(std::string kind, std::string text);

    const std::string& kind() const { return kind_; }
    const std::string& text() const { return label_->text(); }

    // False when there is no key window to show on.
    bool show();
    void hide() { removeFromSuperview(); }

private:
    std::string kind_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> label_;
};

}  // namespace platform::ui
