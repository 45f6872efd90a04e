/*
 * Declares a text view holding its text, font, colour, alignment, line limit and shrink-to-fit
 * flag. By default it uses a 17-point system font in black, left-aligned on one line. Each setter
 * stores its value as given, except setText, which passes the text through viewText as the
 * constructor does.
 */
#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

enum class TextAlignment { Left, Center, Right };

class Label : public View {
public:
    explicit Label(Rect frame = {}, std::string text = {});

    const std::string& text() const { return text_; }
    // This keeps text set later consistent with text given at construction.
    void setText(std::string t) { text_ = viewText(std::move(t)); }
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = std::move(f); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    // 0 means as many lines as needed.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) { numberOfLines_ = n; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; }

private:
    std::string text_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
};

}  // namespace platform::ui
