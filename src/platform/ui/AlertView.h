#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

class AlertView;

// Told which button closed the alert. The screen tells its alerts apart by their tags.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView(AlertView& alertView, int buttonIndex) = 0;
};

// A modal alert with a title, a message and a row of buttons: the cancel button first (index 0)
// when there is one, then the other buttons in order. Shown in the key window's overlay layer.
// A button press closes the alert and then tells the delegate, which is held weakly.
class AlertView : public View {
public:
    static std::shared_ptr<AlertView> create(std::optional<std::string> title, std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});

    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    // -1 without a cancel button.
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    // The button views, in index order (the driver finds them by title).
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

    void show();
    // Closes the alert without telling the delegate.
    void dismiss();
    bool isVisible() const { return superview() != nullptr; }

    // What a user's press does. False when there is no such button or the alert is not shown.
    bool pressButtonAtIndex(int index);
    bool pressButton(std::string_view title);

    // The alerts on the key window, bottom first; the last is the one the user sees.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

private:
    void layout();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    bool hasCancel_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace platform::ui
