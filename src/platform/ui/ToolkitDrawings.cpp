#include "platform/ui/ToolkitDrawings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewDrawings.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// A label that shrinks its text to fit its width goes down to half its font size.
constexpr double kMinimumFontScale = 0.5;
// Text inside a field with a rounded border keeps off the border.
constexpr double kFieldInset = 7;
// The cell's separator starts under its text.
constexpr double kSeparatorInset = 15;
constexpr double kHairline = 0.5;

void drawLabel(Canvas& canvas, Label& label) {
    const Rect bounds = label.bounds();
    Font font = label.font();
    if (label.adjustsFontSizeToFitWidth() && label.numberOfLines() == 1) {
        const double needed = TextMeasure::sizeOf(label.text(), font, {}).width;
        if (needed > bounds.width && needed > 0) {
            font.size *= std::max(kMinimumFontScale, bounds.width / needed);
        }
    }
    Rect area = bounds;
    // A label of as many lines as it needs shows them all, those beyond its height spread evenly
    // above and below it.
    if (label.numberOfLines() == 0) {
        const double needed = TextMeasure::sizeOf(label.text(), font, {bounds.width, 0}).height;
        if (needed > bounds.height) area = {bounds.x, bounds.y - (needed - bounds.height) / 2, bounds.width, needed};
    }
    canvas.text(label.text(), font, label.textColor(), area, label.textAlignment(), label.numberOfLines());
}

// Where an image of the size goes in the bounds for the mode.
Rect placed(Size image, const Rect& bounds, ContentMode mode) {
    if (mode == ContentMode::ScaleToFill || image.width <= 0 || image.height <= 0) return bounds;
    double scale = 1;
    if (mode == ContentMode::ScaleAspectFit) {
        scale = std::min(bounds.width / image.width, bounds.height / image.height);
    } else if (mode == ContentMode::ScaleAspectFill) {
        scale = std::max(bounds.width / image.width, bounds.height / image.height);
    }
    const Size size{image.width * scale, image.height * scale};
    return {(bounds.width - size.width) / 2, (bounds.height - size.height) / 2, size.width, size.height};
}

bool stretched(Size image, const Rect& into) {
    return std::abs(image.width - into.width) > kHairline || std::abs(image.height - into.height) > kHairline;
}

// Stretched out of its shape: a band or a panel made of a small picture.
bool outOfShape(Size image, const Rect& into) {
    constexpr double kKeptShape = 1.25;
    if (!(image.width > 0 && image.height > 0 && into.width > 0 && into.height > 0)) return false;
    const double ratio = (into.width / into.height) / (image.width / image.height);
    return ratio > kKeptShape || ratio < 1 / kKeptShape;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

bool shown(const View& view) { return !view.isHidden() && view.alpha() > 0; }

bool showsText(const View& view) {
    if (!shown(view)) return false;
    if (const auto* label = dynamic_cast<const Label*>(&view)) return !label->text().empty();
    if (const auto* button = dynamic_cast<const Button*>(&view)) return !button->currentTitle().value_or("").empty();
    return false;
}

// A view the test holds for is drawn over the view: a subview of its own, or a later one of its
// superview's across its frame.
bool drawnOver(const View& view, bool (*test)(const View&)) {
    const auto& own = view.subviews();
    if (std::any_of(own.begin(), own.end(), [&](const auto& v) { return test(*v); })) return true;
    const View* parent = view.superview();
    if (!parent) return false;
    const auto& siblings = parent->subviews();
    auto after = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &view; });
    if (after == siblings.end()) return false;
    return std::any_of(std::next(after), siblings.end(),
                       [&](const auto& s) { return test(*s) && overlaps(s->frame(), view.frame()); });
}

bool underText(const View& view) { return drawnOver(view, showsText); }

// An image stretched under text is a backdrop, and so is one stretched out of its shape under
// other views; out of its shape with nothing over it, it is the picture itself.
void drawImageView(Canvas& canvas, ImageView& view) {
    if (const auto& picture = view.picture()) {
        canvas.drawImage(*picture, placed(picture->size(), view.bounds(), view.contentMode()));
        return;
    }
    const auto name = view.displayedImage();
    if (!name) return;
    const auto& image = canvas.image(*name);
    if (!image) return;
    const Rect into = placed(image->size(), view.bounds(), view.contentMode());
    if (stretched(image->size(), into) && underText(view)) {
        canvas.drawBackdrop(*name, into);
    } else if (outOfShape(image->size(), into)) {
        if (drawnOver(view, shown)) {
            canvas.drawBackdrop(*name, into);
        } else {
            canvas.drawStretched(*name, into);
        }
    } else {
        canvas.drawImage(*image, into);
    }
}

// A button shows its background image stretched (a backdrop under its image or title, the picture
// itself when alone), then its image and title side by side in the middle. A system button's title without a colour takes the system tint; a custom one's is white
// on a filled button and the system blue on a bare one.
void drawButton(Canvas& canvas, Button& button) {
    const Rect bounds = button.bounds();
    std::optional<Image> image;
    if (const auto name = button.currentImage()) image = canvas.image(*name);
    const auto title = button.currentTitle().value_or("");
    if (const auto name = button.currentBackgroundImage()) {
        if (const auto& background = canvas.image(*name)) {
            if (stretched(background->size(), bounds) && (image || !title.empty())) {
                canvas.drawBackdrop(*name, bounds);
            } else if (outOfShape(background->size(), bounds)) {
                canvas.drawStretched(*name, bounds);
            } else {
                canvas.drawImage(*background, bounds);
            }
        }
    }

    Size imageSize = image ? image->size() : Size{};
    if (imageSize.width > bounds.width || imageSize.height > bounds.height) {
        imageSize = placed(imageSize, bounds, ContentMode::ScaleAspectFit).size();
    }
    // A title too long for the room beside the image is cut short.
    const double room = std::max(0.0, bounds.width - imageSize.width);
    const double titleWidth = title.empty() ? 0 : std::min(room, TextMeasure::sizeOf(title, button.titleFont(), {}).width);
    double x = (bounds.width - imageSize.width - titleWidth) / 2;
    if (image) {
        canvas.drawImage(*image, {x, (bounds.height - imageSize.height) / 2, imageSize.width, imageSize.height});
        x += imageSize.width;
    }
    if (title.empty()) return;
    const bool filled = button.backgroundColor() || button.currentBackgroundImage();
    const bool tinted = button.buttonType() == ButtonType::System || !filled;
    const Color color = button.currentTitleColor().value_or(tinted ? systemBlue() : Color::white());
    const Rect titleRect{x, 0, titleWidth, bounds.height};
    if (const auto shadow = button.titleShadowColor(button.state())) {
        const Size offset = button.titleShadowOffset();
        canvas.text(title, button.titleFont(), *shadow,
                    {titleRect.x + offset.width, titleRect.y + offset.height, titleRect.width, titleRect.height},
                    TextAlignment::Center);
    }
    canvas.text(title, button.titleFont(), color, titleRect, TextAlignment::Center);
}

double verticalPlace(ContentVerticalAlignment alignment) {
    switch (alignment) {
        case ContentVerticalAlignment::Top: return 0;
        case ContentVerticalAlignment::Bottom: return 1;
        default: return 0.5;
    }
}

// The text (dots for a secure field) or else the placeholder in grey, within the border style.
void drawTextField(Canvas& canvas, TextField& field) {
    Rect area = field.bounds();
    switch (field.borderStyle()) {
        case BorderStyle::RoundedRect:
            canvas.fill(area, Color::white(), 5);
            canvas.stroke(area, separatorGray(), kHairline, 5);
            area = {kFieldInset, 0, area.width - 2 * kFieldInset, area.height};
            break;
        case BorderStyle::Line: canvas.stroke(area, Color::black(), 1); break;
        case BorderStyle::Bezel: canvas.stroke(area, Color::gray(), 1); break;
        case BorderStyle::None: break;
    }
    const bool empty = field.text().empty();
    if (empty && !field.placeholder()) return;
    canvas.text(empty ? *field.placeholder() : field.displayedText(), field.font(),
                empty ? placeholderGray() : field.textColor(), area, field.textAlignment(), 1,
                verticalPlace(field.contentVerticalAlignment()));
}

// The chevron, tick or info button at the right of a row.
void drawAccessory(Canvas& canvas, TableViewCellAccessoryType type, const Rect& bounds) {
    const double midY = bounds.height / 2;
    const double right = bounds.width - kSeparatorInset;
    switch (type) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            canvas.line({right - 8, midY - 6}, {right - 2, midY}, Color::rgb255(199, 199, 204), 2);
            canvas.line({right - 2, midY}, {right - 8, midY + 6}, Color::rgb255(199, 199, 204), 2);
            break;
        case TableViewCellAccessoryType::Checkmark:
            canvas.line({right - 14, midY}, {right - 9, midY + 5}, systemBlue(), 2);
            canvas.line({right - 9, midY + 5}, {right, midY - 6}, systemBlue(), 2);
            break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            canvas.strokeCircle({right - 11, midY}, 10, systemBlue(), 1);
            canvas.text("i", Font::boldSystem(14), systemBlue(), {right - 21, midY - 10, 20, 20}, TextAlignment::Center);
            break;
        case TableViewCellAccessoryType::None: break;
    }
}

// Where several rows may be chosen, each row shows a ring at its right, filled and ticked
// when the row is chosen.
void drawChoiceMark(Canvas& canvas, bool chosen, const Rect& bounds) {
    const Point centre{bounds.width - kSeparatorInset - 11, bounds.height / 2};
    constexpr double kRadius = 11;
    if (!chosen) {
        canvas.strokeCircle(centre, kRadius, Color::rgb255(199, 199, 204), 1.5);
        return;
    }
    canvas.fillCircle(centre, kRadius, systemBlue());
    canvas.line({centre.x - 5, centre.y}, {centre.x - 1.5, centre.y + 4}, Color::white(), 2);
    canvas.line({centre.x - 1.5, centre.y + 4}, {centre.x + 5.5, centre.y - 4.5}, Color::white(), 2);
}

void drawCell(Canvas& canvas, TableViewCell& cell) {
    const Rect bounds = cell.bounds();
    if (cell.isSelected() && cell.selectionStyle() != TableViewCellSelectionStyle::None) {
        canvas.fill(bounds, cell.selectedBackgroundColor().value_or(Color::rgb255(217, 217, 217)));
    }
    auto* table = dynamic_cast<TableView*>(cell.superview());
    if (table && table->isEditing() && table->allowsMultipleSelectionDuringEditing()) {
        drawChoiceMark(canvas, cell.isSelected(), bounds);
    } else if (!cell.accessoryView()) {
        drawAccessory(canvas, cell.accessoryType(), bounds);
    }
    if (table && table->separatorStyle() == TableViewCellSeparatorStyle::SingleLine) {
        const double y = bounds.height - kHairline / 2;
        canvas.line({kSeparatorInset, y}, {bounds.width, y}, table->separatorColor().value_or(separatorGray()), kHairline);
    }
}

// The bar's background reaches up under the status bar above it, as on the phone.
void drawNavigationBar(Canvas& canvas, NavigationBar& bar) {
    const Rect bounds = bar.bounds();
    const Rect under{0, -bar.frame().y, bounds.width, bounds.height + bar.frame().y};
    if (bar.backgroundImage() && canvas.image(*bar.backgroundImage())) {
        canvas.drawBackdrop(*bar.backgroundImage(), under);
    } else {
        const Color standard = bar.barStyle() == NavigationBar::BarStyle::Black ? Color::black() : Color::white(0.97);
        canvas.fill(under, bar.barTintColor().value_or(standard));
    }
    canvas.line({0, bounds.height - kHairline / 2}, {bounds.width, bounds.height - kHairline / 2},
                Color::rgb255(0, 0, 0, 0.3), kHairline);
}

// A web page stands in as a white page naming its address.
void drawWebView(Canvas& canvas, WebView& web) {
    canvas.fill(web.bounds(), Color::white());
    if (web.requests().empty()) return;
    const Rect bounds = web.bounds();
    canvas.text(web.requests().back().url, Font::system(12), Color::gray(), {8, 8, bounds.width - 16, bounds.height - 16},
                TextAlignment::Center, 0);
}

// Behind everything the screen is black.
void drawWindow(Canvas& canvas, Window& window) {
    if (!window.backgroundColor()) canvas.fill(window.bounds(), Color::black());
}

// Kinds whose look is their background and subviews.
template <class... Kinds>
void addComposed(ViewDrawings& drawings) {
    (drawings.add<Kinds>([](Canvas&, Kinds&) {}), ...);
}

}  // namespace

void addToolkitDrawings(ViewDrawings& drawings) {
    addComposed<Control, ScrollView, AlertView, ActionSheet, CustomDialog, Hud, GifHud, Banner, Toast, SearchBar,
                PullToRefreshView, InfiniteScrollingView>(drawings);
    drawings.add<Window>(drawWindow);
    drawings.add<Label>(drawLabel);
    drawings.add<ImageView>(drawImageView);
    drawings.add<Button>(drawButton);
    drawings.add<TextField>(drawTextField);
    // Laid out before its subviews are drawn: cells are made on the next layout.
    drawings.add<TableView>([](Canvas&, TableView& table) { table.layoutIfNeeded(); });
    drawings.add<TableViewCell>(drawCell);
    drawings.add<NavigationBar>(drawNavigationBar);
    drawings.add<WebView>(drawWebView);
}

}  // namespace platform::ui
