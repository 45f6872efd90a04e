/*
 * Turns the visible views of a window into text lines, one per element, for the formats the header
 * lays out. describeScreen first writes the navigation bar's title and buttons, then walks
 * UiDriver's visible views in order. Each view becomes a table row, the lines a self-describing
 * view gives, an overlay line or a describeLine line. A skip list of already-described subtrees
 * keeps the contents of rows, overlays and some containers from being listed again. coverMark adds
 * "[covered]" or "[partly covered]" by comparing a view's visible part with its unhidden part.
 */
#include "platform/ui/DescribeScreen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/Joined.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/KitSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WebView.h"

namespace platform::ui {

namespace {

// "%g" drops trailing zeros and switches to exponent form for large or tiny values: 0.5 gives
// "0.5", 1.0 gives "1", 1000000 gives "1e+06".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Each part carries its own leading space, so it appends straight after a line's text: tag 3 with
// identifier "login" gives " #3 @login". With tag 0 and no identifier it is empty.
std::string tagSuffix(const View& v) {
    std::string out = v.tag() != 0 ? " #" + std::to_string(v.tag()) : std::string();
    if (const auto& id = v.accessibilityIdentifier()) out += " @" + *id;
    return out;
}

// Falls back from a non-empty title to the image name, then to the background image name. It is
// empty when the button has none of them.
std::string buttonText(const Button& b) {
    std::string out;
    if (auto t = b.currentTitle(); t && !t->empty()) {
        out = *t;
    } else if (auto img = b.currentImage()) {
        out = "<image " + *img + ">";
    } else if (auto bg = b.currentBackgroundImage()) {
        out = "<image " + *bg + ">";
    }
    return out;
}

// The overlay form of a tag, " [tag 552]", placed before the colon. Tag 0 adds nothing.
std::string tagText(int tag) { return tag ? " [tag " + std::to_string(tag) + "]" : ""; }

std::string dateText(DatePicker::Date d) {
    // toFields gives local-time fields, so the text matches the picker's own "yyyy-MM-dd HH:mm:ss"
    // result format.
    auto f = DatePicker::toFields(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

// What a secure field holds, as the mode asks: its dots, or its text for comparing.
std::string secureFieldText(const TextField& field, SecureFields shown) {
    return shown == SecureFields::AsHeld ? field.text() : field.displayedText();
}

// The first type in the chain that the view casts to decides its line, so a view matching several
// listed types gets the earliest one. Returning nullopt means the view shows nothing of its own
// and gets no line.
std::optional<std::string> describeLine(View& v, SecureFields shown) {
    const std::string tag = tagSuffix(v);
    if (auto* label = dynamic_cast<Label*>(&v)) {
        if (label->text().empty()) return std::nullopt;
        return "label: " + label->text() + tag;
    }
    if (auto* button = dynamic_cast<Button*>(&v)) {
        std::string name = buttonText(*button);
        if (auto* window = v.window(); name.empty() && window) {
            // An untitled button in a window takes the name UiDriver gives blank buttons, or stays
            // empty when it has none.
            name = UiDriver(std::static_pointer_cast<Window>(window->shared_from_this())).blankName(v).value_or("");
        }
        std::string line = "button: " + name + tag;
        if (button->isSelected()) line += " [selected]";
        if (!button->isEnabled()) line += " [disabled]";
        return line;
    }
    if (auto* search = dynamic_cast<SearchBar*>(&v)) {
        std::string line = "search: " + search->text();
        if (search->placeholder()) line += " (placeholder " + *search->placeholder() + ")";
        if (search->showsCancelButton()) line += " [" + search->cancelButtonTitle() + "]";
        return line + tag;
    }
    if (auto* field = dynamic_cast<TextField*>(&v)) {
        std::string line = "field: " + secureFieldText(*field, shown);
        if (field->placeholder()) line += " (placeholder " + *field->placeholder() + ")";
        return line + tag;
    }
    if (auto* sw = dynamic_cast<Switch*>(&v)) return std::string("switch: ") + (sw->isOn() ? "on" : "off") + tag;
    if (auto* slider = dynamic_cast<Slider*>(&v)) {
        return "slider: " + number(slider->value()) + " (" + number(slider->minimumValue()) + ".." +
               number(slider->maximumValue()) + ")" + tag;
    }
    if (auto* seg = dynamic_cast<SegmentedControl*>(&v)) {
        std::string line = "segments: ";
        for (int i = 0; i < seg->numberOfSegments(); ++i) {
            if (i > 0) line += " | ";
            auto t = *seg->titleForSegmentAtIndex(i);
            line += i == seg->selectedSegmentIndex() ? "[" + t + "]" : t;
        }
        return line + tag;
    }
    if (auto* picker = dynamic_cast<PickerView*>(&v)) {
        std::string line = "picker: ";
        for (int c = 0; c < picker->numberOfComponents(); ++c) {
            if (c > 0) line += " / ";
            // A component whose selected row has no title adds an empty part between the " / "
            // separators.
            line += picker->titleForRow(picker->selectedRowInComponent(c), c).value_or("");
        }
        return line + tag;
    }
    if (auto* date = dynamic_cast<DatePicker*>(&v)) return "date: " + dateText(date->date()) + tag;
    if (auto* image = dynamic_cast<ImageView*>(&v)) {
        if (const auto& picture = image->picture()) {
            return "image: picture " + std::to_string(picture->pixelWidth()) + "x" +
                   std::to_string(picture->pixelHeight()) + tag;
        }
        const auto shown = image->displayedImage();
        if (!shown) return std::nullopt;
        return "image: " + *shown + tag;
    }
    if (auto* web = dynamic_cast<WebView*>(&v)) {
        if (web->requests().empty()) return std::nullopt;
        // Only the most recent request is shown, and a web view that has loaded nothing gets no
        // line.
        return "web: " + web->requests().back().url + tag;
    }
    // Unlike most lines, this one carries no tag suffix.
    if (auto* pull = dynamic_cast<PullToRefreshView*>(&v)) return "refresh: " + pull->stateText();
    if (auto* more = dynamic_cast<InfiniteScrollingView*>(&v)) {
        if (!more->isLoading()) return std::nullopt;
        return std::string("loading more");
    }
    if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&v)) {
        if (!spinner->isAnimating()) return std::nullopt;
        return "activity" + tag;
    }
    // The rows are written by describeScreen, so the table line holds only its tag. Tag 3 gives
    // "table: #3"; no tag gives "table:".
    if (dynamic_cast<TableView*>(&v)) return "table:" + tag;
    return std::nullopt;
}

}  // namespace

// Always dots: describing one view never reveals a secure field's text.
std::optional<std::string> describeView(View& v) { return describeLine(v, SecureFields::AsDots); }

// Tries the overlay types in order and stops at the first match. Views of any other type give
// nullopt, which describeScreen uses to tell overlays apart.
std::optional<std::string> describeOverlay(const View& view) {
    if (auto* alert = dynamic_cast<const AlertView*>(&view)) {
        std::string line = "alert" + tagText(alert->tag()) + ": " + alert->title().value_or("");
        if (alert->message()) line += " / " + *alert->message();
        return line + " {" + joined(alert->buttonTitles(), " | ") + "}";
    }
    if (auto* sheet = dynamic_cast<const ActionSheet*>(&view)) {
        return "sheet" + tagText(sheet->tag()) + ": " + sheet->title().value_or("") + " {" +
               joined(sheet->buttonTitles(), " | ") + "}";
    }
    if (auto* dialog = dynamic_cast<const CustomDialog*>(&view)) {
        return "dialog" + tagText(dialog->tag()) + " {" + joined(dialog->buttonTitles(), " | ") + "}";
    }
    if (auto* banner = dynamic_cast<const Banner*>(&view)) {
        return std::string("banner (") + (banner->style() == BannerStyle::Error ? "error" : "info") +
               "): " + banner->text();
    }
    if (auto* hud = dynamic_cast<const Hud*>(&view)) {
        return hud->labelText() ? "hud: " + *hud->labelText() : std::string("hud");
    }
    if (auto* gif = dynamic_cast<const GifHud*>(&view)) {
        return "loading: " + gif->gifName().value_or("(no image)") + (gif->hasOverlay() ? " (covers the screen)" : "");
    }
    if (auto* toast = dynamic_cast<const Toast*>(&view)) return "toast: " + toast->text();
    if (auto* sheet = dynamic_cast<const KitSheet*>(&view)) return sheet->kind() + " sheet: " + sheet->text();
    return std::nullopt;
}

namespace {

// Strict: a view is never inside itself, so a cell or container is not skipped by its own skip
// entry.
bool inside(const View& v, const View& ancestor) { return &v != &ancestor && v.isDescendantOf(ancestor); }

// The texts of a cell's visible elements (labels, buttons, fields, images), in screen order.
std::string cellText(const std::vector<std::shared_ptr<View>>& views, const TableViewCell& cell, SecureFields shown) {
    std::string out;
    for (const auto& v : views) {
        if (!inside(*v, cell)) continue;
        std::optional<std::string> part;
        if (auto* image = dynamic_cast<ImageView*>(v.get())) {
            if (image->image()) part = "<image " + *image->image() + ">";
        } else if (auto* button = dynamic_cast<Button*>(v.get())) {
            // With its tag, as a switch: the handle a script presses it by.
            const std::string text = buttonText(*button) + tagSuffix(*button);
            // buttonText may be empty, leaving only the tag suffix with its leading space. Tag 5
            // would give " #5", which is trimmed to "#5".
            part = text.starts_with(' ') ? text.substr(1) : text;
        } else if (auto* field = dynamic_cast<TextField*>(v.get()); field && field->isSecureTextEntry()) {
            // An empty secure field shows its placeholder. Non-secure fields fall through to the
            // last branch and UiDriver::shownText.
            part = field->text().empty() ? field->placeholder() : std::optional<std::string>(secureFieldText(*field, shown));
        } else if (auto* sw = dynamic_cast<Switch*>(v.get())) {
            // With its tag: the handle a script reaches the switch by.
            part = (sw->isOn() ? "<on" : "<off") + tagSuffix(*sw) + ">";
        } else {
            part = UiDriver::shownText(*v);
        }
        if (!part || part->empty()) continue;
        if (!out.empty()) out += " | ";
        out += *part;
    }
    return out;
}

// Shown, but under what is drawn over it (a bar over a table's lower rows, an enlarged map over
// what it lies on), wholly or in part.
std::string coverMark(const UiDriver& driver, const View& view, const std::vector<std::shared_ptr<View>>& views) {
    // A view of no size shows nothing to cover.
    const auto shows = driver.visiblePart(view);
    if (!shows) return "";
    const auto unhidden = driver.unhiddenPart(view, view, views);
    if (!unhidden) return " [covered]";
    if (*unhidden != *shows) return " [partly covered]";
    return "";
}

}  // namespace

// Writes a title line first, then the nav bar's buttons, then one line per remaining visible
// element, each ended by a newline.
std::string describeScreen(const std::shared_ptr<Window>& window, SecureFields shown) {
    std::ostringstream out;
    if (!window) return "(no window)\n";
    UiDriver driver(window);
    auto views = driver.visibleViews();

    std::shared_ptr<NavigationBar> bar;
    if (auto nav = driver.navigationController(); nav && nav->isViewLoaded()) {
        bar = nav->navigationBar();
        // A loaded controller's bar counts only when it is among the visible views. Otherwise the
        // title comes from the top view controller.
        if (std::find(views.begin(), views.end(), bar) == views.end()) bar.reset();
    }
    if (bar) {
        if (auto title = driver.title()) out << "title: " << *title << "\n";
        auto back = bar->backButton();
        for (const auto& v : views) {
            if (!inside(*v, *bar)) continue;
            auto* button = dynamic_cast<Button*>(v.get());
            if (!button) continue;
            // The back button is matched by pointer. Every other button in the bar is placed left
            // or right by UiDriver::onLeftOfBar.
            const char* side = v == back ? "back" : UiDriver::onLeftOfBar(*button, *bar) ? "left" : "right";
            out << "nav " << side << ": " << buttonText(*button) << "\n";
        }
    } else if (auto top = driver.topViewController(); top && top->title()) {
        out << "title: " << *top->title() << "\n";
    }

    // Views already described as a whole: any later view lying strictly inside one of them is
    // passed over.
    std::vector<const View*> skip;  // subtrees already described
    auto skipped = [&skip](const View& v) {
        return std::any_of(skip.begin(), skip.end(), [&v](const View* s) { return inside(v, *s); });
    };
    if (bar) skip.push_back(bar.get());
    for (const auto& v : views) {
        if (v == bar || skipped(*v)) continue;
        if (auto* cell = dynamic_cast<TableViewCell*>(v.get())) {
            skip.push_back(cell);
            View* parent = cell->superview();
            auto* table = dynamic_cast<TableView*>(parent);
            // A cell its table cannot index gets no line, but it stays in the skip list, so its
            // contents are not listed loose either.
            auto ip = table ? table->indexPathForCell(*cell) : std::nullopt;
            if (!ip) continue;
            out << "  row " << ip->section << "." << ip->row << ": " << cellText(views, *cell, shown);
            if (cell->isSelected()) out << " [selected]";
            out << coverMark(driver, *cell, views) << "\n";
            continue;
        }
        if (auto* self = dynamic_cast<SelfDescribingView*>(v.get())) {
            skip.push_back(v.get());
            for (const auto& line : self->describeLines()) out << line << "\n";
            continue;
        }
        if (auto overlay = describeOverlay(*v)) {
            // A dialog is not added to the skip list, so the fields the user fills in are still
            // listed after its line.
            if (!dynamic_cast<CustomDialog*>(v.get())) skip.push_back(v.get());
            out << *overlay << "\n";
            continue;
        }
        // These views still get their own describeLine line below. Only their subviews are kept
        // out, since that line already covers them.
        if (dynamic_cast<PickerView*>(v.get()) || dynamic_cast<PullToRefreshView*>(v.get()) ||
            dynamic_cast<InfiniteScrollingView*>(v.get()) || dynamic_cast<SearchBar*>(v.get())) {
            skip.push_back(v.get());
        }
        auto line = describeLine(*v, shown);
        if (!line) continue;
        // A field without a placeholder is named by its label.
        if (auto* field = dynamic_cast<TextField*>(v.get()); field && !field->placeholder()) {
            if (auto label = driver.labelOf(*field)) {
                // The label goes before the tag suffix. "field: abc #4" has the suffix " #4" of
                // length 3, so inserting at size minus 3 gives "field: abc (label Name) #4".
                line->insert(line->size() - tagSuffix(*v).size(), " (label " + *label + ")");
            }
        }
        // What a table holds besides its rows (its refresh header) is the table's to show.
        bool ofTable = false;
        // Climbs every ancestor, not just the parent. Any TableView above the view suppresses its
        // own cover mark.
        for (const View* u = v->superview(); u && !ofTable; u = u->superview()) {
            ofTable = dynamic_cast<const TableView*>(u) != nullptr;
        }
        out << *line << (ofTable ? "" : coverMark(driver, *v, views)) << "\n";
    }
    return out.str();
}

}  // namespace platform::ui
