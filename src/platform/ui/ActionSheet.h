#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheet(ActionSheet& actionSheet, int buttonIndex) = 0;
};

// A sheet of buttons rising from the bottom of the key window. Button indices run: the
// destructive button (if any), the other buttons in order, the cancel button (if any) last.
// A press closes the sheet and then tells the delegate, which is held weakly.
class ActionSheet : public View {
public:
    static std::shared_ptr<ActionSheet> create(std::optional<std::string> title,
                                               std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});

    ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);

    const std::optional<std::string>& title() const { return title_; }
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    // -1 when absent.
    int cancelButtonIndex() const { return hasCancel_ ? numberOfButtons() - 1 : -1; }
    int destructiveButtonIndex() const { return hasDestructive_ ? 0 : -1; }

    void show();
    void dismiss();
    bool isVisible() const { return superview() != nullptr; }
    bool pressButtonAtIndex(int index);
    bool pressButton(std::string_view title);

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();

private:
    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    bool hasCancel_;
    bool hasDestructive_;
    std::shared_ptr<View> panel_;
};

}  // namespace platform::ui
