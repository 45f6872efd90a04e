/*
 * Builds the bar from a text field and a hidden cancel button, and passes their events through a
 * Relay to the bar's weakly held delegate. The target callbacks reach the relay through weak
 * references, so once the relay is gone, a surviving field or button reports nothing. layout sizes
 * both from the bar's bounds and runs at construction and whenever the button is shown or hidden.
 */
#include "platform/ui/SearchBar.h"

#include <algorithm>

namespace platform::ui {

namespace {
constexpr double kInset = 6;
constexpr double kCancelWidth = 54;
}  // namespace

// Hears the field and the cancel button for the bar. It goes with the bar, so a field that
// outlives its bar reports to no one.
class SearchBar::Relay : public TextFieldDelegate {
public:
    explicit Relay(SearchBar& bar) : bar_(bar) {}

    bool textFieldShouldReturn(TextField&) override {
        // With no delegate set, the search key is acknowledged and nothing else happens.
        if (auto d = bar_.delegate()) d->searchBarSearchButtonClicked(bar_);
        return true;
    }
    void textChanged() {
        if (auto d = bar_.delegate()) d->searchBarTextDidChange(bar_, bar_.text());
    }
    void cancelPressed() {
        if (auto d = bar_.delegate()) d->searchBarCancelButtonClicked(bar_);
    }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar(Rect frame)
    : View(frame),
      field_(std::make_shared<TextField>()),
      cancel_(std::make_shared<Button>()),
      relay_(std::make_shared<Relay>(*this)) {
    setBackgroundColor(Color::rgb255(201, 201, 206));
    field_->setBorderStyle(BorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(ClearButtonMode::WhileEditing);
    field_->setContentVerticalAlignment(ContentVerticalAlignment::Center);
    field_->setDelegate(relay_);
    // A weak capture, so the field and button do not keep the relay alive.
    std::weak_ptr<Relay> relay = relay_;
    field_->addTarget(ControlEvent::EditingChanged, [relay](Control&) {
        if (auto r = relay.lock()) r->textChanged();
    });
    cancel_->setTitle(kDefaultCancelTitle);
    cancel_->setTitleColor(Color::rgb255(0, 122, 255));
    // Hidden at first, so the first layout gives the field the full width.
    cancel_->setHidden(true);
    cancel_->addTarget(ControlEvent::TouchUpInside, [relay](Control&) {
        if (auto r = relay.lock()) r->cancelPressed();
    });
    addSubview(field_);
    addSubview(cancel_);
    layout();
}

SearchBar::~SearchBar() = default;

void SearchBar::setShowsCancelButton(bool shows) {
    cancel_->setHidden(!shows);
    layout();
}

void SearchBar::layout() {
    const Rect bounds = this->bounds();
    // The button's hidden flag decides whether room is made for it.
    const double cancelWidth = showsCancelButton() ? kCancelWidth : 0;
    // Clamped at zero for narrow bars. For a bar 320 wide with the button shown, the field is 320
    // − 12 − 54 = 254 wide.
    const double fieldWidth = std::max(0.0, bounds.width - 2 * kInset - cancelWidth);
    const double height = std::max(0.0, bounds.height - 2 * kInset);
    field_->setFrame({kInset, kInset, fieldWidth, height});
    // The button takes the full bar height with no inset, right after the field: at x 260 in the
    // example; it is 0 wide when hidden.
    cancel_->setFrame({kInset + fieldWidth, 0, cancelWidth, bounds.height});
}

}  // namespace platform::ui
