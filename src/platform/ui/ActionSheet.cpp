/*
 * Builds a bottom sheet whose buttons run destructive, others, cancel, so the destructive index is
 * 0 and cancel is last. show() puts the sheet in the key window and builds the rows into panel_
 * only once. Each row's press goes through pressButtonAtIndex, which closes the sheet before
 * telling the delegate. The delegate is looked up only at press time, so an expired one turns a
 * press into a plain dismissal.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Label.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

namespace {
constexpr double kRowHeight = 44;
}

std::shared_ptr<ActionSheet> ActionSheet::create(std::optional<std::string> title,
                                                 std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    return std::make_shared<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
                                         std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(viewText(std::move(title))),
      delegate_(std::move(delegate)),
      hasCancel_(cancelButtonTitle.has_value()),
      hasDestructive_(destructiveButtonTitle.has_value()),
      panel_(std::make_shared<View>()) {
    // The push order fixes the indices: with a destructive button, two others and a cancel, they
    // are 0, 1, 2 and 3.
    if (destructiveButtonTitle) buttonTitles_.push_back(viewText(std::move(*destructiveButtonTitle)));
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(viewText(std::move(t)));
    if (cancelButtonTitle) buttonTitles_.push_back(viewText(std::move(*cancelButtonTitle)));
    setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    panel_->setBackgroundColor(Color::white(0.97));
    addSubview(panel_);
}

std::optional<std::string> ActionSheet::buttonTitleAtIndex(int index) const {
    return buttonTitleAt(buttonTitles_, index);
}

void ActionSheet::show() {
    // Nothing is built when showInKeyWindow fails; the bounds used below are the sheet's bounds
    // once shown.
    if (!showInKeyWindow(shared_from_this(), true)) return;
    if (!panel_->subviews().empty()) return;  // shown before: the rows are built
    // Each row, title included, takes kRowHeight, so y ends as the panel's height.
    double y = 0;
    if (title_) {
        auto label = std::make_shared<Label>(Rect{16, 0, bounds().width - 32, kRowHeight}, *title_);
        label->setFont(Font::system(13));
        label->setTextColor(Color::gray());
        label->setTextAlignment(TextAlignment::Center);
        panel_->addSubview(label);
        y += kRowHeight;
    }
    // Weak, so a row's target does not keep alive the sheet that holds the row through panel_.
    std::weak_ptr<View> weak = weak_from_this();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = std::make_shared<Button>(Rect{0, y, bounds().width, kRowHeight});
        button->setTitle(buttonTitles_[static_cast<std::size_t>(i)]);
        button->setTitleColor(i == destructiveButtonIndex() ? Color::rgb255(255, 59, 48) : Color::rgb255(0, 122, 255));
        button->addTarget(ControlEvent::TouchUpInside, [weak, i](Control&) {
            if (auto sheet = std::static_pointer_cast<ActionSheet>(weak.lock())) sheet->pressButtonAtIndex(i);
        });
        panel_->addSubview(button);
        y += kRowHeight;
    }
    // The panel hugs the bottom: a title and three buttons give y = 176, so with bounds 480 tall
    // it spans 304 to 480.
    panel_->setFrame({0, bounds().height - y, bounds().width, y});
}

void ActionSheet::dismiss() { removeFromSuperview(); }

bool ActionSheet::pressButtonAtIndex(int index) {
    // Since dismiss removes the superview, a second press on a closed sheet returns false and the
    // delegate hears only once.
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return false;
    // Keeps the sheet alive through dismiss and the delegate call, as the superview may hold its
    // last reference.
    auto keep = shared_from_this();
    dismiss();
    if (auto delegate = delegate_.lock()) delegate->actionSheet(*this, index);
    return true;
}

bool ActionSheet::pressButton(std::string_view title) {
    return pressButtonAtIndex(buttonIndexOf(buttonTitles_, title));
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return keyWindowOverlays<ActionSheet>(); }

}  // namespace platform::ui
