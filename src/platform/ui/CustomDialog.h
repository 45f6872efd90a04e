#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace platform::ui {

class CustomDialog;

// The screen's answer to a dialog button; it tells its dialogs apart by their tags.
class CustomDialogDelegate {
public:
    virtual ~CustomDialogDelegate() = default;
    virtual void dialogButtonTouchUpInside(CustomDialog& dialog, int buttonIndex) = 0;
};

// A modal panel over the key window: a content view supplied by the screen above a row of
// buttons numbered from 0 in title order. A press tells the delegate (held weakly) and then the
// dialog closes itself, whatever the delegate did.
class CustomDialog : public View {
public:
    static std::shared_ptr<CustomDialog> create() { return std::make_shared<CustomDialog>(); }

    CustomDialog();

    const std::shared_ptr<View>& containerView() const { return content_; }
    void setContainerView(std::shared_ptr<View> content);
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    void setButtonTitles(std::vector<std::string> titles) { buttonTitles_ = std::move(titles); }
    void setDelegate(std::weak_ptr<CustomDialogDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

    void show();
    void close();
    bool isVisible() const { return superview() != nullptr; }
    bool pressButtonAtIndex(int index);
    bool pressButton(std::string_view title);

    static std::vector<std::shared_ptr<CustomDialog>> visibleDialogs();

private:
    void layout();

    std::shared_ptr<View> panel_;
    std::shared_ptr<View> content_;
    std::vector<std::string> buttonTitles_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<CustomDialogDelegate> delegate_;
};

}  // namespace platform::ui
