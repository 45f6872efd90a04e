#include "shell/ConsoleShell.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/core/RunLoop.h"
#include "platform/kits/CameraStandin.h"
#include "platform/kits/CodeReader.h"
#include "platform/kits/ImagePickerController.h"
#include "platform/map/MapView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/ViewController.h"

namespace tracker::shell {

using namespace platform::ui;

namespace {

constexpr const char* kHelp =
    "commands:\n"
    "  show [X]              print the screen, or the view X and what is inside it\n"
    "  tap X                 tap a view (#TAG, its identifier, text, title, placeholder or image;\n"
    "                        on a map, a marker's image or title; a segment by its title)\n"
    "  tap map               tap the map away from its markers\n"
    "  press X               press and hold a view (as tap finds it)\n"
    "  type X TEXT           type TEXT into the field X (#TAG, its placeholder or its label)\n"
    "  row SECTION ROW       pick a table row by position; also SECTION.ROW, as show prints it\n"
    "  row TEXT              pick the table row showing TEXT\n"
    "  alert BUTTON          press a button of the alert, sheet or dialog on top\n"
    "  pick TEXT...          on the picker shown, choose a date (yyyy-MM-dd) or a text per wheel, then done\n"
    "  back                  press the back button\n"
    "  pull                  pull the table to refresh\n"
    "  more                  load more rows of the table\n"
    "  wait SECONDS          let time pass\n"
    "  snap FILE             write a picture of the screen (PNG)\n"
    "  camera FILE           show a picture (PNG) to the running camera as its whole view\n"
    "  photo FILE            choose a picture (PNG) in the open photo picker\n"
    "  help                  list the commands\n"
    "  quit                  leave\n";

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A word, or a "quoted text" (the quotes removed); s keeps what follows.
std::string takeToken(std::string_view& s) {
    s = trimmed(s);
    std::string token;
    if (!s.empty() && s.front() == '"') {
        const auto close = s.find('"', 1);
        token = std::string(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        s = close == std::string_view::npos ? std::string_view{} : s.substr(close + 1);
    } else {
        const auto end = s.find_first_of(" \t");
        token = std::string(s.substr(0, end));
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    s = trimmed(s);
    return token;
}

// The rest of a line as one name: quotes around the whole of it are dropped.
std::string unquoted(std::string_view s) {
    s = trimmed(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

std::optional<int> integer(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// A row position as "SECTION ROW" or as "SECTION.ROW".
std::optional<IndexPath> rowPosition(std::string_view s) {
    std::string first = takeToken(s);
    std::string second = takeToken(s);
    if (!s.empty()) return std::nullopt;
    if (second.empty()) {
        const auto dot = first.find('.');
        if (dot == std::string::npos) return std::nullopt;
        second = first.substr(dot + 1);
        first.resize(dot);
    }
    const auto section = integer(first);
    const auto row = integer(second);
    if (!section || !row) return std::nullopt;
    return IndexPath{*section, *row};
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// The field typing into the view goes to: the view itself, or a search bar's field.
std::shared_ptr<TextField> entryField(const std::shared_ptr<View>& view) {
    if (auto bar = std::dynamic_pointer_cast<SearchBar>(view)) return bar->textField();
    return std::dynamic_pointer_cast<TextField>(view);
}

// The lines of a view and of what is shown inside it.
void describeTree(View& view, std::vector<std::string>& out) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (auto* self = dynamic_cast<SelfDescribingView*>(&view)) {
        for (auto& line : self->describeLines()) out.push_back(std::move(line));
        return;
    }
    if (auto line = describeView(view)) out.push_back(*line);
    for (const auto& child : view.subviews()) describeTree(*child, out);
}

// The topmost marker on a map whose image (with or without ".png") or title is the name.
std::shared_ptr<View> findMarker(const UiDriver& driver, const std::string& name) {
    const auto markers = driver.findAll<platform::map::AnnotationView>();
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        const auto& marker = *it;
        const auto& image = marker->imageName();
        const auto title = marker->annotation() ? marker->annotation()->title() : std::nullopt;
        if (image == name || image == name + ".png" || title == name) return marker;
    }
    return nullptr;
}

// What a picture held: the codes read, or "no code".
std::string readingsText(const std::vector<platform::kits::MetadataObject>& objects) {
    if (objects.empty()) return "no code";
    std::vector<std::string> parts;
    for (const auto& object : objects) {
        parts.push_back(std::string(platform::kits::codeTypeName(object.type)) + " \"" + object.stringValue + "\"");
    }
    return "read " + joined(parts, ", ");
}

std::string tagText(int tag) { return tag ? " [tag " + std::to_string(tag) + "]" : ""; }

// One line for a ready-made view of the overlay layer; other overlays are left to describeScreen.
std::optional<std::string> overlayLine(const View& view) {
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
    return std::nullopt;
}

std::string screenLine(const UiDriver& driver) {
    auto top = driver.topViewController();
    std::optional<std::string> title;
    if (top) {
        if (auto label = std::dynamic_pointer_cast<Label>(top->navigationItem().titleView())) title = label->text();
    }
    if (!title) title = driver.title();
    std::string line = "screen: " + title.value_or("(untitled)");
    auto stack = driver.navigationStack();
    if (top && (stack.empty() || stack.back() != top->className())) stack.push_back(top->className());
    if (!stack.empty()) line += "  [" + joined(stack, " > ") + "]";
    return line;
}

}  // namespace

struct ConsoleShell::Snapshot {
    std::string screen;
    std::vector<std::pair<const View*, std::string>> overlays;
    std::size_t toastsWaiting = 0;
};

ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out, Options options)
    : in_(in), out_(out), options_(std::move(options)) {
    if (!options_.wait) options_.wait = [](platform::Duration d) { platform::mainLoop().runFor(d); };
}

ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out) : ConsoleShell(in, out, Options{}) {}

void ConsoleShell::run() {
    std::string line;
    while (std::getline(in_, line)) {
        if (!execute(line)) break;
    }
}

bool ConsoleShell::execute(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return true;
    // Flushed at once: trace lines the command causes go to another stream and come after it.
    if (options_.echo) out_ << "> " << echoed(line) << '\n' << std::flush;
    std::string_view rest = line;
    const std::string command = takeToken(rest);
    if (command == "quit" || command == "exit") return false;
    if (!keyWindow()) {
        out_ << "no window is shown\n";
        return true;
    }
    const Snapshot before = snapshot();
    notes_.clear();
    const bool done = runCommand(command, rest);
    platform::mainLoop().runUntilIdle();
    if (command != "show" && command != "help" && command != "snap") reportChanges(before, done);
    out_.flush();
    return true;
}

bool ConsoleShell::pickOnShownPicker(std::string_view rest) {
    std::shared_ptr<View> shown;
    for (const auto& overlay : keyWindow()->overlays()) {
        if (dynamic_cast<PickerView*>(overlay.get()) || dynamic_cast<DatePicker*>(overlay.get())) shown = overlay;
    }
    if (!shown) {
        out_ << "no picker shown\n";
        return false;
    }
    if (auto date = std::dynamic_pointer_cast<DatePicker>(shown)) {
        DateFields fields = date->dateFields();
        const std::string text = unquoted(rest);
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &fields.year, &fields.month, &fields.day) != 3) {
            out_ << "pick takes a date yyyy-MM-dd on this picker\n";
            return false;
        }
        date->setDateFields(fields);
        date->done();
        return true;
    }
    auto list = std::static_pointer_cast<PickerView>(shown);
    for (int column = 0; column < list->numberOfComponents(); ++column) {
        // A wheel of one row has nothing to choose.
        if (list->numberOfRowsInComponent(column) <= 1) continue;
        const std::string word = takeToken(rest);
        if (word.empty()) break;
        int row = 0;
        while (row < list->numberOfRowsInComponent(column) && list->titleForRow(row, column) != word) ++row;
        if (row == list->numberOfRowsInComponent(column)) {
            out_ << "no \"" << word << "\" on wheel " << column + 1 << '\n';
            return false;
        }
        list->userSelectRow(row, column);
    }
    list->done();
    return true;
}

bool ConsoleShell::runCommand(const std::string& command, std::string_view rest) {
    UiDriver driver(keyWindow());
    auto fail = [this](const std::string& message) {
        out_ << message << '\n';
        return false;
    };
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    if (command == "show") {
        if (trimmed(rest).empty()) {
            out_ << screenText();
            return true;
        }
        const std::string name = unquoted(rest);
        auto view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        std::vector<std::string> lines;
        describeTree(*view, lines);
        for (const auto& line : lines) out_ << line << '\n';
    } else if (command == "help") {
        out_ << kHelp;
    } else if (command == "tap") {
        const std::string name = unquoted(rest);
        auto view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        // A segment is tapped by its title: the control found is the whole row of segments.
        if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view)) {
            const auto& items = segments->items();
            const auto index = std::find(items.begin(), items.end(), name) - items.begin();
            if (!driver.chooseSegment(segments, static_cast<int>(index))) {
                return fail(quoted(name) + " cannot be tapped now" + coverNote(driver, view.get()));
            }
            return true;
        }
        if (!driver.tap(view)) return fail(quoted(name) + " cannot be tapped now" + coverNote(driver, view.get()));
    } else if (command == "press") {
        const std::string name = unquoted(rest);
        auto view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        if (!driver.longPress(view)) return fail(quoted(name) + " cannot be pressed now" + coverNote(driver, view.get()));
    } else if (command == "type") {
        const std::string name = takeToken(rest);
        const std::string text = unquoted(rest);
        auto view = driver.findField(name);
        if (!view) view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        auto field = entryField(view);
        const std::string old = field ? field->text() : std::string();
        if (!driver.typeText(view, text)) return fail("cannot type into " + quoted(name) + coverNote(driver, view.get()));
        if (field && field->text() != old) {
            if (auto line = describeView(*field)) notes_.push_back(*line);
        }
    } else if (command == "row") {
        const auto position = rowPosition(rest);
        const bool done = position ? driver.selectRow(*position) : driver.selectRowWithText(unquoted(rest));
        if (!done) return fail("no row " + quoted(unquoted(rest)) + coverNote(driver));
    } else if (command == "alert") {
        return pressOverlayButton(unquoted(rest));
    } else if (command == "pick") {
        return pickOnShownPicker(rest);
    } else if (command == "back") {
        if (!driver.pressBack()) return fail("no back button" + coverNote(driver));
    } else if (command == "pull") {
        if (!driver.pullToRefresh()) return fail("no table to pull" + coverNote(driver));
    } else if (command == "more") {
        if (!driver.loadMore()) return fail("no table that loads more" + coverNote(driver));
    } else if (command == "wait") {
        double seconds = -1;
        std::istringstream number{std::string(trimmed(rest))};
        if (!(number >> seconds) || !number.eof() || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
            return fail("wait takes a number of seconds (0 to 3600)");
        }
        waitWatchingOverlays(std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(seconds)));
    } else if (command == "snap") {
        const std::filesystem::path file = unquoted(rest);
        if (file.empty()) return fail("snap takes a file name");
        const auto picture = Renderer::picture(*keyWindow(), screen().scale);
        if (!picture || !picture->writePng(file)) return fail("cannot write " + quoted(file.string()));
        out_ << std::filesystem::absolute(file).string() << ": " << picture->pixelWidth() << " x "
             << picture->pixelHeight() << " pixels\n";
    } else if (command == "camera" || command == "photo") {
        const std::filesystem::path file = unquoted(rest);
        if (file.empty()) return fail(command + " takes a picture file (PNG)");
        const auto picture = Image::fromFile(file);
        if (!picture) return fail("cannot read " + quoted(file.string()) + " as a PNG picture");
        if (command == "camera") {
            auto* camera = dynamic_cast<platform::kits::CameraStandin*>(&platform::kits::camera());
            const auto read = camera ? camera->show(*picture) : std::nullopt;
            if (!read) return fail("the camera is not running");
            notes_.push_back(readingsText(*read));
        } else {
            auto picker = std::dynamic_pointer_cast<platform::kits::ImagePickerController>(driver.topViewController());
            if (!picker) return fail("no photo picker is open");
            notes_.push_back(readingsText(platform::kits::CodeReader::read(*picture, {platform::kits::CodeType::QR})));
            picker->pick(*picture);
        }
    } else {
        return fail("unknown command " + quoted(command) + " (help lists the commands)");
    }
    return true;
}

std::shared_ptr<View> ConsoleShell::findView(const UiDriver& driver, const std::string& name) const {
    if (name.size() > 1 && name.front() == '#') {
        if (auto tag = integer(std::string_view(name).substr(1))) return driver.findByTag(*tag);
    }
    if (name.empty()) return nullptr;
    if (auto view = driver.findByIdentifier(name)) return view;
    if (name == "map") {
        if (auto map = driver.first<platform::map::MapView>()) return map;
    }
    // A title often repeats a button's text ("登录"): a control the user can touch comes first.
    auto control = driver.find([&name](const View& v) {
        auto* c = dynamic_cast<const Control*>(&v);
        return c && c->acceptsTouches() && UiDriver::shownText(v) == name;
    });
    if (control) return control;
    if (auto view = driver.findByText(name)) return view;
    if (auto view = driver.findByImage(name)) return view;
    if (auto view = driver.findByImage(name + ".png")) return view;
    return findMarker(driver, name);
}

std::string ConsoleShell::echoed(std::string_view line) const {
    std::string_view rest = line;
    if (takeToken(rest) != "type" || !keyWindow()) return std::string(line);
    std::string_view text = rest;
    auto field = entryField(findView(UiDriver(keyWindow()), takeToken(text)));
    // A field not found may well be the password field misnamed: its text is not shown either.
    if (field && !field->isSecureTextEntry()) return std::string(line);
    return std::string(line.substr(0, line.size() - text.size())) + TextField::secureText(unquoted(text));
}

std::string ConsoleShell::coverNote(const UiDriver& driver, const View* view) {
    auto top = driver.topViewController();
    if (!view && top) view = top->view().get();
    auto cover = view ? driver.coverOver(*view) : nullptr;
    if (!cover) return {};
    auto line = overlayLine(*cover);
    if (!line) line = describeView(*cover);
    return ": covered by " + line.value_or("a view over the whole screen");
}

bool ConsoleShell::pressOverlayButton(const std::string& button) {
    auto overlays = keyWindow()->overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        const auto& view = *it;
        std::vector<std::string> titles;
        std::function<bool(int)> press;
        if (auto alert = std::dynamic_pointer_cast<AlertView>(view)) {
            titles = alert->buttonTitles();
            press = [alert](int i) { return alert->pressButtonAtIndex(i); };
        } else if (auto sheet = std::dynamic_pointer_cast<ActionSheet>(view)) {
            titles = sheet->buttonTitles();
            press = [sheet](int i) { return sheet->pressButtonAtIndex(i); };
        } else if (auto dialog = std::dynamic_pointer_cast<CustomDialog>(view)) {
            titles = dialog->buttonTitles();
            press = [dialog](int i) { return dialog->pressButtonAtIndex(i); };
        } else {
            continue;
        }
        // A title first; a number that is no title is the button's index.
        int index = -1;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (titles[i] == button) index = static_cast<int>(i);
        }
        if (auto number = integer(button); index < 0 && number) index = *number;
        if (index >= 0 && press(index)) return true;
        out_ << "no button \"" << button << "\" (" << joined(titles, " | ") << ")\n";
        return false;
    }
    out_ << "no alert is shown\n";
    return false;
}

std::string_view ConsoleShell::commands() { return kHelp; }

std::string ConsoleShell::screenText() const {
    auto window = keyWindow();
    if (!window) return "no window is shown\n";
    std::string text = describeScreen(window);
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const auto& view : window->overlays()) {
        if (auto line = overlayLine(*view)) text += *line + '\n';
    }
    if (auto waiting = Toast::pending().size()) text += "toasts waiting: " + std::to_string(waiting) + '\n';
    return text;
}

ConsoleShell::Snapshot ConsoleShell::snapshot() const {
    Snapshot s;
    auto window = keyWindow();
    if (!window) return s;
    Toast::current();  // moves a stalled queue on before it is read
    s.screen = screenLine(UiDriver(window));
    for (const auto& view : window->overlays()) {
        if (auto line = overlayLine(*view)) s.overlays.emplace_back(view.get(), *line);
    }
    s.toastsWaiting = Toast::pending().size();
    return s;
}

void ConsoleShell::waitWatchingOverlays(platform::Duration duration) {
    // A banner lasts 2 seconds: a wait sliced finer than that sees every one that flashes by.
    constexpr platform::Duration kSlice = std::chrono::milliseconds(100);
    const auto startOverlays = snapshot().overlays;
    auto shown = startOverlays;
    for (platform::Duration passed{}; passed < duration;) {
        const auto step = std::min(kSlice, duration - passed);
        options_.wait(step);
        passed += step;
        platform::mainLoop().runUntilIdle();
        const auto now = snapshot().overlays;
        for (const auto& overlay : shown) {
            const bool stillShown = std::find(now.begin(), now.end(), overlay) != now.end();
            const bool fromBefore = std::find(startOverlays.begin(), startOverlays.end(), overlay) != startOverlays.end();
            if (!stillShown && !fromBefore) {
                notes_.push_back(overlay.second);
                notes_.push_back("gone: " + overlay.second);
            }
        }
        shown = now;
    }
}

void ConsoleShell::reportChanges(const Snapshot& before, bool commandDone) {
    const Snapshot after = snapshot();
    std::vector<std::string> lines = notes_;
    if (after.screen != before.screen) lines.push_back(after.screen);
    auto holds = [](const Snapshot& s, const std::pair<const View*, std::string>& o) {
        for (const auto& other : s.overlays) {
            if (other == o) return true;
        }
        return false;
    };
    for (const auto& o : before.overlays) {
        if (!holds(after, o)) lines.push_back("gone: " + o.second);
    }
    for (const auto& o : after.overlays) {
        if (!holds(before, o)) lines.push_back(o.second);
    }
    if (after.toastsWaiting > before.toastsWaiting) {
        auto waiting = Toast::pending();
        for (auto i = waiting.size() - (after.toastsWaiting - before.toastsWaiting); i < waiting.size(); ++i) {
            lines.push_back("toast waiting: " + waiting[i]);
        }
    }
    if (lines.empty() && commandDone) lines.emplace_back("(nothing changed)");
    for (const auto& l : lines) out_ << l << '\n';
}

}  // namespace tracker::shell
