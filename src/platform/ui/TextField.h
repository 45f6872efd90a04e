#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

class TextField;

// A range of the field's text in bytes of its UTF-8.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // A user edit replacing range with replacement; answering false refuses it.
    virtual bool textField(TextField&, TextRange /*range*/, const std::string& /*replacement*/) { return true; }
};

enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };
enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class AutocorrectionType { Default, No, Yes };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class BorderStyle { None, Line, Bezel, RoundedRect };
// Where the text sits in a field taller than its line.
enum class ContentVerticalAlignment { Top, Center, Bottom, Fill };

// A one-line text entry. One text field at a time is the first responder (has the keyboard).
// The delegate is held weakly.
class TextField : public Control {
public:
    explicit TextField(Rect frame = {});
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = viewText(std::move(t)); }
    // The text as the screen draws it: one • per character when secure.
    std::string displayedText() const;
    // The dots a secure field draws for the text.
    static std::string secureText(std::string_view text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> p) { placeholder_ = viewText(std::move(p)); }
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    ClearButtonMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ClearButtonMode m) { clearButtonMode_ = m; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    AutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(AutocorrectionType a) { autocorrection_ = a; }
    AutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(AutocapitalizationType a) { autocapitalization_ = a; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle b) { borderStyle_ = b; }
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { verticalAlignment_ = a; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> v) { leftView_ = std::move(v); }
    // What stands in for the keyboard while the field is first responder: the input view at the
    // bottom of the key window (a picker's height when it has none) and the accessory bar right
    // above it, both the window's width.
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    // Takes the keyboard from the current first responder; the delegate may refuse.
    bool becomeFirstResponder();
    bool isFirstResponder() const override;
    bool resignFirstResponder() override { return resignFirstResponderForcing(false); }

    // What a user does: a tap to edit, an edit of the whole text, the return key.
    // userEdit answers false when the delegate refused the change.
    bool userEdit(const std::string& newText);
    void userPressReturn();

protected:
    bool resignFirstResponderForcing(bool force) override;

private:
    void raiseInputViews();
    void lowerInputViews();

    std::string text_;
    std::optional<std::string> placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool secure_ = false;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    ClearButtonMode clearButtonMode_ = ClearButtonMode::Never;
    KeyboardType keyboardType_ = KeyboardType::Default;
    AutocorrectionType autocorrection_ = AutocorrectionType::Default;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
    BorderStyle borderStyle_ = BorderStyle::None;
    // The phone centres a field's line in its height unless told otherwise.
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

// The text field that has the keyboard, if any.
std::shared_ptr<TextField> firstResponder();

}  // namespace platform::ui
