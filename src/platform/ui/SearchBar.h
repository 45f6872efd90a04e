#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform::ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // After each change the user makes to the text.
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) {}
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field with an optional cancel button at its right. The user types into the field
// (a TextField, which the driver finds and types into as any other) and presses its return
// key to search. The delegate is held weakly.
class SearchBar : public View {
public:
    static constexpr const char* kDefaultCancelTitle = "取消";

    explicit SearchBar(Rect frame = {});
    ~SearchBar() override;

    const std::string& text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    const std::optional<std::string>& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }

    bool showsCancelButton() const { return !cancel_->isHidden(); }
    // Showing the button narrows the field to make room for it.
    void setShowsCancelButton(bool shows);
    std::string cancelButtonTitle() const { return cancel_->title(ControlState::Normal).value_or(""); }
    void setCancelButtonTitle(std::string title) { cancel_->setTitle(std::move(title)); }

    const std::shared_ptr<TextField>& textField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }

private:
    class Relay;

    void layout();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<Relay> relay_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

}  // namespace platform::ui
