/*
 * Builds a centred alert whose cancel button, when given, takes index 0, with the others
 * following. The button views are made on the first show() and kept. Each show that reaches the
 * key window lays out the labels and buttons again, so frames follow the current text. A press
 * closes the alert, then tells the delegate if it still exists.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Overlays.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

namespace {
constexpr double kWidth = 270;
constexpr double kTextWidth = kWidth - 32;
constexpr double kButtonHeight = 44;
}  // namespace

std::shared_ptr<AlertView> AlertView::create(std::optional<std::string> title, std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : title_(viewText(std::move(title))),
      message_(viewText(std::move(message))),
      delegate_(std::move(delegate)),
      hasCancel_(cancelButtonTitle.has_value()),
      panel_(std::make_shared<View>()),
      titleLabel_(std::make_shared<Label>()),
      messageLabel_(std::make_shared<Label>()) {
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));

    setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
    panel_->setBackgroundColor(Color::white(0.97));
    panel_->setCornerRadius(12);
    titleLabel_->setFont(Font::boldSystem(17));
    messageLabel_->setFont(Font::system(13));
    for (auto* label : {titleLabel_.get(), messageLabel_.get()}) {
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
    }
    // An absent title or message becomes empty text, which measures zero high and so adds no gap
    // in layout().
    titleLabel_->setText(title_.value_or(""));
    messageLabel_->setText(message_.value_or(""));
    panel_->addSubview(titleLabel_);
    panel_->addSubview(messageLabel_);
    addSubview(panel_);
}

// Only the label's text changes here; its frame is recomputed at the next show().
void AlertView::setMessage(std::optional<std::string> message) {
    message_ = viewText(std::move(message));
    messageLabel_->setText(message_.value_or(""));
}

std::optional<std::string> AlertView::buttonTitleAtIndex(int index) const {
    return buttonTitleAt(buttonTitles_, index);
}

void AlertView::show() {
    // Built once, so a second show() duplicates neither the buttons nor their targets; the weak
    // capture keeps a button from holding its own alert alive.
    if (buttons_.empty()) {
        std::weak_ptr<View> weak = weak_from_this();
        for (int i = 0; i < numberOfButtons(); ++i) {
            auto button = std::make_shared<Button>();
            button->setTitle(buttonTitles_[static_cast<std::size_t>(i)]);
            button->setTitleColor(Color::rgb255(0, 122, 255));
            button->addTarget(ControlEvent::TouchUpInside, [weak, i](Control&) {
                if (auto alert = std::static_pointer_cast<AlertView>(weak.lock())) alert->pressButtonAtIndex(i);
            });
            buttons_.push_back(button);
            panel_->addSubview(button);
        }
    }
    // Layout runs only once the alert is in the key window, since it centres the panel on the
    // alert's bounds.
    if (showInKeyWindow(shared_from_this(), true)) layout();
}

void AlertView::layout() {
    // Example: a title 22 high and no message give y = 20 + 22 + 8 = 50, then 62 after the gap.
    // Two buttons then sit side by side at y 62, each 135 wide, and the panel is 106 high, while
    // three buttons stack and make it 194.
    double y = 20;
    for (auto* label : {titleLabel_.get(), messageLabel_.get()}) {
        const Size size = TextMeasure::sizeOf(label->text(), label->font(), {kTextWidth, 0});
        label->setFrame({16, y, kTextWidth, size.height});
        y += size.height + (size.height > 0 ? 8 : 0);
    }
    y += 12;
    // Two buttons share a row; more stack up, as the phone lays them out.
    const bool row = buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (row) {
            buttons_[i]->setFrame({kWidth / 2 * static_cast<double>(i), y, kWidth / 2, kButtonHeight});
        } else {
            buttons_[i]->setFrame({0, y + kButtonHeight * static_cast<double>(i), kWidth, kButtonHeight});
        }
    }
    const double height = y + kButtonHeight * (row ? 1.0 : static_cast<double>(buttons_.size()));
    panel_->setFrame({0, 0, kWidth, height});
    panel_->setCenter(bounds().center());
}

void AlertView::dismiss() { removeFromSuperview(); }

bool AlertView::pressButtonAtIndex(int index) {
    // A closed alert, or an index outside 0 to numberOfButtons() - 1, is refused before anything
    // happens.
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return false;
    auto keep = shared_from_this();  // the overlay may hold the last reference
    dismiss();
    // Told after dismiss, so the delegate already sees isVisible() false.
    if (auto delegate = delegate_.lock()) delegate->alertView(*this, index);
    return true;
}

bool AlertView::pressButton(std::string_view title) {
    return pressButtonAtIndex(buttonIndexOf(buttonTitles_, title));
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return keyWindowOverlays<AlertView>(); }

}  // namespace platform::ui
