#include "shell/ConsoleShell.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/core/Joined.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/CameraStandin.h"
#include "platform/kits/KitReport.h"
#include "platform/kits/CodeReader.h"
#include "platform/kits/ImagePickerController.h"
#include "platform/map/MapView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "shell/LineChanges.h"
#include "shell/UserFile.h"
#include "shell/VisibleText.h"

namespace tracker::shell {

using namespace platform::ui;
using platform::joined;

namespace {

constexpr const char* kHelp =
    "commands:\n"
    "  show [X]              print the screen, or the view X and what is inside it\n"
    "  tap X                 tap a view (#TAG, its identifier with or without @, text, title,\n"
    "                        placeholder or image; on a map, a marker's image or title; a segment\n"
    "                        by its title); a text or image is tapped where a finger on it lands,\n"
    "                        a row's text as row taps the row; of several views showing it, the\n"
    "                        first in reading order (an alert's first), all of them named\n"
    "  tap map               tap the map away from its markers\n"
    "  press X               press and hold a view (as tap finds it)\n"
    "  type X TEXT           type TEXT into the field X (#TAG, its placeholder or its label)\n"
    "  row SECTION ROW       tap a table row by position, also SECTION.ROW as show prints it: the\n"
    "                        row is scrolled as far up as the table lets it and tapped where no\n"
    "                        bar over the table covers it\n"
    "  row TEXT              tap the first table row showing TEXT, in the order of the rows:\n"
    "                        a text of the row that is TEXT, else one that holds it\n"
    "  alert BUTTON          press a button of the alert, sheet or dialog on top (or a dialog's\n"
    "                        caption over an untitled button)\n"
    "  pick TEXT...          on the picker shown, choose a date (yyyy-MM-dd) or a text per wheel,\n"
    "                        then press its 完成; a pick that fails moves no wheel\n"
    "  slide X VALUE         move the slider X (#TAG, its identifier, or \"slider\" for the topmost\n"
    "                        one) to VALUE, as a finger would\n"
    "  back                  press what the navigation bar shows on its left (back or its left item)\n"
    "  pull                  pull the table to refresh\n"
    "  more                  load more rows of the table\n"
    "  wait SECONDS          let time pass (0 to 3600 seconds)\n"
    "  snap FILE             write a picture of the screen (PNG), new or over a regular file\n"
    "                        you may write, keeping its mode and owner; a failed write leaves\n"
    "                        the old file whole\n"
    "  camera FILE           show a picture (PNG) to the running camera as its whole view\n"
    "  photo FILE            choose a picture (PNG) in the open photo picker\n"
    "  help                  list the commands\n"
    "  quit                  leave once the saves on their way are answered (quit again: at once)\n";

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

// A finite number such as "12", "-3" or "0.5".
std::optional<double> decimal(std::string_view s) {
    double value = 0;
    std::istringstream number{std::string(trimmed(s))};
    if (!(number >> value) || !number.eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The day of a text "yyyy-MM-dd" and nothing more, at the time of day of `at`; none for another
// text. Whether it is a day of the calendar is for calendarDay to say.
std::optional<DateFields> writtenDay(std::string_view text, DateFields at) {
    const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (!year || !month || !day) return std::nullopt;
    at.year = *year;
    at.month = *month;
    at.day = *day;
    return at;
}

bool calendarDay(const DateFields& day) {
    return std::chrono::year_month_day{std::chrono::year(day.year), std::chrono::month(static_cast<unsigned>(day.month)),
                                       std::chrono::day(static_cast<unsigned>(day.day))}
        .ok();
}

std::string dayText(const DateFields& day) {
    char text[40];  // room for any int in every field
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

// The largest picture file the camera and the album take: far above any phone photo.
constexpr std::size_t kMostPictureBytes = 64 * 1024 * 1024;

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

using OverlayLines = std::vector<std::pair<std::weak_ptr<const View>, std::string>>;

// Parts a line of a snapshot as shown from the same line as held (see Snapshot).
constexpr char kHeldApart = '\0';

// The overlays shown, each with its line.
OverlayLines overlaysOf(const Window& window) {
    OverlayLines out;
    for (const auto& view : window.overlays()) {
        if (auto line = describeOverlay(*view)) out.emplace_back(view, *line);
    }
    return out;
}

OverlayLines overlaysNow() {
    Toast::current();  // moves a stalled queue on before it is read
    auto window = keyWindow();
    return window ? overlaysOf(*window) : OverlayLines{};
}

// The same overlay showing the same line.
bool sameOverlay(const OverlayLines::value_type& a, const OverlayLines::value_type& b) {
    return !a.first.owner_before(b.first) && !b.first.owner_before(a.first) && a.second == b.second;
}

bool holds(const OverlayLines& overlays, const OverlayLines::value_type& overlay) {
    return std::any_of(overlays.begin(), overlays.end(), [&overlay](const auto& o) { return sameOverlay(o, overlay); });
}

// What a finger lands on, as the transcript names it.
std::string touchedName(const View& view) {
    if (auto line = describeOverlay(*UiDriver::layerOf(view))) return *line;
    if (auto line = describeView(const_cast<View&>(view))) return *line;
    for (const View* u = &view; u; u = u->superview()) {
        if (dynamic_cast<const NavigationBar*>(u)) return "the navigation bar";
    }
    return "a bare area of the screen";
}

// A wheel's choices: the first ones and how many more.
std::string choicesOf(PickerView& list, int column) {
    constexpr int kMostListed = 12;
    const int rows = list.numberOfRowsInComponent(column);
    std::vector<std::string> titles;
    for (int row = 0; row < std::min(rows, kMostListed); ++row) titles.push_back(list.titleForRow(row, column).value_or(""));
    std::string text = joined(titles, " | ");
    if (rows > kMostListed) text += " and " + std::to_string(rows - kMostListed) + " more";
    return text;
}

// A row as show prints its position: "row 0.2".
std::string rowName(IndexPath ip) { return "row " + std::to_string(ip.section) + "." + std::to_string(ip.row); }

std::string rowName(const TableViewCell& cell) {
    auto* table = dynamic_cast<TableView*>(cell.superview());
    const auto ip = table ? table->indexPathForCell(cell) : std::nullopt;
    return ip ? rowName(*ip) : std::string("a row");
}

// The row that is the view or shows it.
const TableViewCell* rowHolding(const View& view) {
    for (const View* u = &view; u; u = u->superview()) {
        if (auto* cell = dynamic_cast<const TableViewCell*>(u)) return cell;
    }
    return nullptr;
}

// Scrolls the row as far up as its table lets it, clear of what lies over the table's lower part.
void liftRow(UiDriver& driver, const TableViewCell& row) {
    auto* table = dynamic_cast<TableView*>(row.superview());
    const auto ip = table ? table->indexPathForCell(row) : std::nullopt;
    if (!ip) return;
    driver.scrollRowIntoView(*ip, std::static_pointer_cast<TableView>(table->shared_from_this()),
                             TableViewScrollPosition::Top);
}

// A view as the transcript names it among others that look alike: its row, else its line.
std::string lookAlikeName(const View& view) {
    if (const auto* row = rowHolding(view)) return rowName(*row);
    return describeView(const_cast<View&>(view)).value_or(touchedName(view));
}

// Of several views that look alike, the one a tap takes comes first: the topmost layer (an alert
// over the screen) first, and on it the first in reading order.
std::vector<std::shared_ptr<View>> inTappingOrder(const UiDriver& driver, std::vector<std::shared_ptr<View>> views) {
    const auto& layers = driver.window()->subviews();
    auto depth = [&layers](const View& view) {
        const View* layer = UiDriver::layerOf(view);
        return std::find_if(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; }) -
               layers.begin();
    };
    std::stable_sort(views.begin(), views.end(), [&depth](const auto& a, const auto& b) {
        const auto depthA = depth(*a);
        const auto depthB = depth(*b);
        return depthA != depthB ? depthA > depthB : UiDriver::readsBefore(*a, *b);
    });
    return views;
}

// "2 views show "围栏报警" (row 0.2, row 1.4): took row 0.2", the views in reading order.
std::string severalShowing(const std::string& name, std::vector<std::shared_ptr<View>> views, const View& taken) {
    std::stable_sort(views.begin(), views.end(),
                     [](const auto& a, const auto& b) { return UiDriver::readsBefore(*a, *b); });
    std::vector<std::string> names;
    for (const auto& view : views) names.push_back(lookAlikeName(*view));
    return std::to_string(views.size()) + " views show \"" + name + "\" (" + joined(names, ", ") + "): took " +
           lookAlikeName(taken);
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
    // The screen's description as show prints it, less the overlays' lines, each line followed by
    // kHeldApart and, where a secure field shows in it, that line with what the field holds: a
    // password typed over another of its length changes the line, though not its dots.
    std::vector<std::string> lines;
    OverlayLines overlays;
    std::size_t toastsWaiting = 0;
};

ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out, Options options)
    : in_(in), out_(out), options_(std::move(options)) {
    if (!options_.wait) options_.wait = [](platform::Duration d) { platform::mainLoop().runFor(d); };
    // Between commands (a timer at a terminal) a report is printed at once; during one it joins
    // the command's changes.
    previousKitSink_ = platform::kits::setKitReportSink([this](std::string_view line) {
        if (inCommand_) {
            kitReports_.emplace_back(line);
            return;
        }
        say(line);
        out_.flush();
    });
    if (keyWindow()) told_ = std::make_unique<Snapshot>(snapshot());
}

ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out) : ConsoleShell(in, out, Options{}) {}

ConsoleShell::~ConsoleShell() { platform::kits::setKitReportSink(std::move(previousKitSink_)); }

void ConsoleShell::run() {
    std::string line;
    while (std::getline(in_, line)) {
        if (!execute(line)) break;
    }
}

bool ConsoleShell::isQuit(std::string_view line) {
    std::string_view rest = line;
    const std::string command = takeToken(rest);
    return (command == "quit" || command == "exit") && trimmed(rest).empty();
}

void ConsoleShell::say(std::string_view line) { out_ << visibleText(line) << '\n'; }

bool ConsoleShell::execute(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return true;
    // Flushed at once: trace lines the command causes go to another stream and come after it.
    if (options_.echo) {
        say("> " + echoed(line));
        out_.flush();
    }
    if (isQuit(line)) return false;
    std::string_view rest = line;
    const std::string command = takeToken(rest);
    if (!keyWindow()) {
        say("no window is shown");
        return true;
    }
    if (!told_) told_ = std::make_unique<Snapshot>(snapshot());
    notes_.clear();
    flashes_.clear();
    seenAt_.clear();
    lastLook_ = told_->overlays;
    lastScreen_ = told_->screen;
    inCommand_ = true;
    const bool done = runCommand(command, rest);
    lookAtOverlays();
    // What the command set going runs on as far as it does without time passing, so that the
    // transcript of a script is the same each run.
    options_.wait(platform::Duration::zero());
    platform::mainLoop().runUntilIdle();
    const bool printsItsOwn = command == "show" || command == "help" || command == "snap";
    reportChanges(done && !printsItsOwn);
    inCommand_ = false;
    out_.flush();
    return true;
}

std::shared_ptr<View> ConsoleShell::typingTarget(const UiDriver& driver, const std::string& name) const {
    if (auto field = driver.findField(name)) return field;
    return findView(driver, name);
}

bool ConsoleShell::pickOnShownPicker(UiDriver& driver, std::string_view rest) {
    const auto shown = driver.find([](const View& v) {
        return dynamic_cast<const PickerView*>(&v) != nullptr || dynamic_cast<const DatePicker*>(&v) != nullptr;
    });
    if (!shown) {
        say("no picker shown" + pickerOpeners(driver));
        return false;
    }
    if (driver.coverOver(*shown)) {
        say("the picker cannot be reached now" + coverNote(driver, shown.get()));
        return false;
    }
    if (auto date = std::dynamic_pointer_cast<DatePicker>(shown)) {
        const std::string text = unquoted(rest);
        const std::string days = " (" + dayText(date->firstDay()) + " to " + dayText(date->lastDay()) + ")";
        const auto fields = writtenDay(text, date->dateFields());
        if (!fields) {
            say("pick takes a date yyyy-MM-dd on this picker" + days);
            return false;
        }
        if (!calendarDay(*fields)) {
            say("\"" + text + "\" is no day of the calendar");
            return false;
        }
        if (!date->offersDay(*fields)) {
            say("no \"" + text + "\" on this picker" + days);
            return false;
        }
        date->setDateFields(*fields);
    } else {
        auto list = std::static_pointer_cast<PickerView>(shown);
        std::vector<int> before;
        int turning = 0;
        for (int column = 0; column < list->numberOfComponents(); ++column) {
            before.push_back(list->selectedRowInComponent(column));
            if (list->numberOfRowsInComponent(column) > 1) ++turning;
        }
        int words = 0;
        for (std::string_view left = rest; !takeToken(left).empty();) ++words;
        if (words > turning) {
            say("pick takes a text for each wheel that turns, " + std::to_string(turning) + " on this picker");
            return false;
        }
        for (int column = 0; column < list->numberOfComponents(); ++column) {
            // A wheel of one row has nothing to choose.
            if (list->numberOfRowsInComponent(column) <= 1) continue;
            const std::string word = takeToken(rest);
            if (word.empty()) break;
            int row = 0;
            while (row < list->numberOfRowsInComponent(column) && list->titleForRow(row, column) != word) ++row;
            if (row == list->numberOfRowsInComponent(column)) {
                const std::string choices = choicesOf(*list, column);
                // A pick that fails moves nothing: every wheel not where it was goes back, the
                // first one first, as the rows of the later ones follow it.
                for (int wheel = 0; wheel < list->numberOfComponents(); ++wheel) {
                    const int was = before[static_cast<std::size_t>(wheel)];
                    if (list->selectedRowInComponent(wheel) != was) list->userSelectRow(was, wheel);
                }
                say("no \"" + word + "\" on wheel " + std::to_string(column + 1) + " (" + choices + ")");
                return false;
            }
            if (row != list->selectedRowInComponent(column)) list->userSelectRow(row, column);
        }
    }
    auto done = driver.doneButtonOf(*shown);
    if (!done || !driver.tap(done)) {
        say("the picker's 完成 cannot be pressed" + coverNote(driver, shown.get()));
        return false;
    }
    return true;
}

bool ConsoleShell::pickRowShowing(UiDriver& driver, const std::string& text) {
    auto rows = driver.tableRowsShowing(text);
    // A row whose text is the whole text is meant before one whose text only holds it ("ET100"
    // before "ET1000").
    if (std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.showsWhole; })) {
        std::erase_if(rows, [](const auto& row) { return !row.showsWhole; });
    }
    if (rows.empty()) {
        say("no row \"" + text + "\"" + coverNote(driver));
        return false;
    }
    if (rows.size() > 1) {
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(rowName(row.indexPath));
        notes_.push_back(std::to_string(rows.size()) + " rows show \"" + text + "\" (" + joined(names, ", ") +
                         "): took the first, " + names.front());
    }
    const auto cell = driver.scrollRowIntoView(rows.front().indexPath, rows.front().table);
    if (!cell) {
        say("no row \"" + text + "\"" + coverNote(driver));
        return false;
    }
    return tapWhereSeen(driver, *cell, rowName(rows.front().indexPath));
}

bool ConsoleShell::slide(UiDriver& driver, std::string_view rest) {
    rest = trimmed(rest);
    const auto space = rest.find_last_of(" \t");
    const auto value = space == std::string_view::npos ? std::nullopt : decimal(rest.substr(space + 1));
    if (!value) {
        say("slide takes a slider and a value");
        return false;
    }
    const std::string name = unquoted(rest.substr(0, space));
    auto view = findView(driver, name);
    if (!view) {
        say("no view named \"" + name + "\"");
        return false;
    }
    auto slider = std::dynamic_pointer_cast<Slider>(view);
    if (!slider) {
        say("\"" + name + "\" is no slider");
        return false;
    }
    if (*value < slider->minimumValue() || *value > slider->maximumValue()) {
        std::ostringstream range;
        range << slider->minimumValue() << " to " << slider->maximumValue();
        say("\"" + name + "\" goes from " + range.str());
        return false;
    }
    if (!driver.moveSlider(slider, *value)) {
        say("\"" + name + "\" cannot be moved now" + coverNote(driver, slider.get()));
        return false;
    }
    return true;
}

bool ConsoleShell::showPicture(UiDriver& driver, const std::string& command, std::string_view rest) {
    const std::filesystem::path file = unquoted(rest);
    if (file.empty()) {
        say(command + " takes a picture file (PNG)");
        return false;
    }
    // What is to see the picture first: without it the file is not looked at.
    auto* camera = dynamic_cast<platform::kits::CameraStandin*>(&platform::kits::camera());
    auto picker = std::dynamic_pointer_cast<platform::kits::ImagePickerController>(driver.topViewController());
    if (command == "camera" && !(camera && camera->isRunning())) {
        say("no camera is open");
        return false;
    }
    if (command == "photo" && !picker) {
        say("no photo picker is open");
        return false;
    }
    const auto read = UserFile::read(file, kMostPictureBytes);
    const auto picture = read.bytes ? Image::fromPng(*read.bytes) : std::nullopt;
    if (!picture) {
        say("\"" + file.string() + "\": " + (read.bytes ? std::string("no PNG picture") : read.problem));
        return false;
    }
    if (command == "camera") {
        notes_.push_back(readingsText(camera->show(*picture).value_or(std::vector<platform::kits::MetadataObject>{})));
        return true;
    }
    notes_.push_back(readingsText(platform::kits::CodeReader::read(*picture, {platform::kits::CodeType::QR})));
    picker->pick(*picture);
    return true;
}

bool ConsoleShell::runCommand(const std::string& command, std::string_view rest) {
    UiDriver driver(keyWindow());
    auto fail = [this](const std::string& message) {
        say(message);
        return false;
    };
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    static const std::set<std::string, std::less<>> wordless{"quit", "exit", "help", "back", "pull", "more"};
    if (wordless.contains(command) && !rest.empty()) return fail(command + " takes no words");
    // What each command that acts on something takes, when it is given nothing.
    static const std::map<std::string, std::string, std::less<>> needs{
        {"tap", "a view: #TAG, its identifier or what it shows"},
        {"press", "a view: #TAG, its identifier or what it shows"},
        {"type", "a field and a text"},
        {"row", "a row: SECTION ROW, SECTION.ROW or a text it shows"},
        {"alert", "a button's title or index"},
    };
    if (const auto need = needs.find(command); need != needs.end() && unquoted(rest).empty()) {
        return fail(command + " takes " + need->second);
    }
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
        for (const auto& line : lines) say(line);
    } else if (command == "help") {
        out_ << kHelp;
    } else if (command == "tap") {
        return tap(driver, unquoted(rest));
    } else if (command == "press") {
        const std::string name = unquoted(rest);
        auto view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        if (!driver.longPress(view)) return fail(quoted(name) + " cannot be pressed now" + whyNoPress(driver, *view));
    } else if (command == "type") {
        const std::string name = takeToken(rest);
        const std::string text = unquoted(rest);
        auto view = typingTarget(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        if (!entryField(view)) return fail("cannot type into " + quoted(name) + ": it is no field");
        if (!driver.typeText(view, text)) return fail("cannot type into " + quoted(name) + coverNote(driver, view.get()));
    } else if (command == "row") {
        const auto position = rowPosition(rest);
        if (!position) return pickRowShowing(driver, unquoted(rest));
        const auto cell = driver.scrollRowIntoView(*position, nullptr, TableViewScrollPosition::Top);
        if (!cell) return fail("no row " + quoted(unquoted(rest)) + coverNote(driver));
        return tapWhereSeen(driver, *cell, rowName(*cell));
    } else if (command == "alert") {
        return pressOverlayButton(unquoted(rest));
    } else if (command == "pick") {
        return pickOnShownPicker(driver, rest);
    } else if (command == "slide") {
        return slide(driver, rest);
    } else if (command == "back") {
        if (!driver.pressBack()) {
            const auto left = driver.barLeftControl();
            if (!left) return fail("no back button" + coverNote(driver));
            return fail("the back button cannot be pressed now" + coverNote(driver, left.get()));
        }
    } else if (command == "pull") {
        if (!driver.pullToRefresh()) return fail("no table to pull" + coverNote(driver));
    } else if (command == "more") {
        if (!driver.loadMore()) return fail("no table that loads more" + coverNote(driver));
    } else if (command == "wait") {
        const auto seconds = decimal(rest);
        if (!seconds || *seconds < 0 || *seconds > 3600) return fail("wait takes a number of seconds (0 to 3600)");
        waitWatchingOverlays(std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(*seconds)));
    } else if (command == "snap") {
        const std::filesystem::path file = unquoted(rest);
        if (file.empty()) return fail("snap takes a file name");
        if (const auto problem = UserFile::problemReplacing(file); !problem.empty()) {
            const bool notRegular = problem == UserFile::kNotRegular;
            return fail(quoted(file.string()) + ": " + problem + (notRegular ? "; snap writes only over a regular file" : ""));
        }
        const auto picture = Renderer::picture(*keyWindow(), screen().scale);
        const auto png = picture ? picture->pngData() : std::nullopt;
        if (!png) return fail("cannot draw the screen into " + quoted(file.string()));
        if (const auto why = UserFile::write(file, *png); !why.empty()) {
            return fail("cannot write " + quoted(file.string()) + " (" + why + ")");
        }
        say(std::filesystem::absolute(file).string() + ": " + std::to_string(picture->pixelWidth()) + " x " +
            std::to_string(picture->pixelHeight()) + " pixels");
    } else if (command == "camera" || command == "photo") {
        return showPicture(driver, command, rest);
    } else {
        return fail("unknown command " + quoted(command) + " (help lists the commands)");
    }
    return true;
}

bool ConsoleShell::tap(UiDriver& driver, const std::string& name) {
    auto view = findByHandle(driver, name);
    const bool byLook = !view;
    if (byLook) {
        const auto views = everyByLook(driver, name);
        if (views.empty()) {
            say("no view named \"" + name + "\"");
            return false;
        }
        view = views.front();
        if (views.size() > 1) notes_.push_back(severalShowing(name, views, *view));
    }
    const auto refused = [&] {
        say("\"" + name + "\" cannot be tapped now" + whyNoTap(driver, *view, nullptr, false));
        return false;
    };
    // A segment is tapped by its title: the control found is the whole row of segments.
    if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view)) {
        const auto& items = segments->items();
        const auto index = std::find(items.begin(), items.end(), name) - items.begin();
        return driver.chooseSegment(segments, static_cast<int>(index)) || refused();
    }
    // A marker is touched as the map picks it, whatever of its callout lies over it.
    const bool whereSeen = byLook && !std::dynamic_pointer_cast<platform::map::AnnotationView>(view);
    if (whereSeen) return tapWhereSeen(driver, *view, name);
    return driver.tap(view) || refused();
}

bool ConsoleShell::tapWhereSeen(UiDriver& driver, const View& view, const std::string& name) {
    // A row, and what a row shows, is lifted as far up as its table lets it and touched where
    // nothing drawn over the table (a bar) takes the finger.
    const TableViewCell* row = rowHolding(view);
    if (row) liftRow(driver, *row);
    const auto shows = driver.visiblePart(view);
    const auto reachable = row ? driver.reachablePart(view, row) : shows;
    auto touched = reachable ? driver.hitTest(reachable->center()) : nullptr;
    // Another view than the one named that takes the touch (a button over a caption, or one the
    // caption lies in) is named as it is before the tap changes it.
    std::optional<std::string> other;
    if (touched) {
        const View& named = row ? *row : view;
        const bool touchedControl = dynamic_cast<const Control*>(touched.get()) != nullptr;
        if (!touched->isDescendantOf(named) && (touchedControl || !named.isDescendantOf(*touched))) {
            other = describeView(*touched).value_or(touchedName(*touched));
        }
    }
    if (touched && driver.tap(touched)) {
        if (other) notes_.push_back("a finger on \"" + name + "\" lands on " + *other);
        return true;
    }
    if (shows && !reachable && coverNote(driver, &view).empty()) {
        const auto over = driver.hitTest(shows->center());
        say("\"" + name + "\" cannot be tapped now: wherever it shows, a finger lands on " +
            (over ? touchedName(*over) : std::string("what lies over it")));
        return false;
    }
    say("\"" + name + "\" cannot be tapped now" + whyNoTap(driver, view, touched.get(), true));
    return false;
}

std::string ConsoleShell::whyNoTap(const UiDriver& driver, const View& view, const View* touched, bool whereSeen) {
    if (auto note = coverNote(driver, &view); !note.empty()) return note;
    const View* target = touched ? touched : &view;
    const bool ownTouch = target == &view || target->isDescendantOf(view) || view.isDescendantOf(*target);
    for (const View* u = target; u; u = u->superview()) {
        auto* control = dynamic_cast<const Control*>(u);
        if (!control) continue;
        if (control->isEnabled()) break;
        if (ownTouch || view.isDescendantOf(*u)) return ": it is disabled";
        return ": a finger there lands on " + touchedName(*u) + ", which is disabled";
    }
    if (whereSeen && !touched) return ": it is out of sight";
    if (!ownTouch) return ": a finger there lands on " + touchedName(*target) + ", which answers no tap";
    return ": it answers no tap";
}

std::string ConsoleShell::whyNoPress(const UiDriver& driver, const View& view) {
    if (auto note = coverNote(driver, &view); !note.empty()) return note;
    return ": it answers no press and hold";
}

std::shared_ptr<View> ConsoleShell::findView(const UiDriver& driver, const std::string& name) const {
    if (auto view = findByHandle(driver, name)) return view;
    return findByLook(driver, name);
}

std::shared_ptr<View> ConsoleShell::findByHandle(const UiDriver& driver, const std::string& name) const {
    if (name.size() > 1 && name.front() == '#') {
        if (auto tag = integer(std::string_view(name).substr(1))) return driver.findByTag(*tag);
    }
    if (name.empty()) return nullptr;
    // An identifier as show prints it, "@historyButton", or without its "@".
    if (name.size() > 1 && name.front() == '@') {
        if (auto view = driver.findByIdentifier(std::string_view(name).substr(1))) return view;
    }
    if (auto view = driver.findByIdentifier(name)) return view;
    if (name == "map") {
        if (auto map = driver.first<platform::map::MapView>()) return map;
    }
    if (name == "slider") {
        if (auto slider = driver.first<Slider>()) return slider;
    }
    return nullptr;
}

std::shared_ptr<View> ConsoleShell::findByLook(const UiDriver& driver, const std::string& name) const {
    const auto views = everyByLook(driver, name);
    return views.empty() ? nullptr : views.front();
}

std::vector<std::shared_ptr<View>> ConsoleShell::everyByLook(const UiDriver& driver, const std::string& name) {
    if (name.empty()) return {};
    // A title often repeats a button's text ("登录"): a control the user can touch comes first.
    const std::function<bool(const View&)> looks[] = {
        [&name](const View& v) {
            auto* c = dynamic_cast<const Control*>(&v);
            return c && c->acceptsTouches() && UiDriver::shownText(v) == name;
        },
        [&name](const View& v) { return UiDriver::showsText(v, name); },
        [&name](const View& v) { return UiDriver::showsImage(v, name); },
        [&name](const View& v) { return UiDriver::showsImage(v, name + ".png"); },
    };
    for (const auto& look : looks) {
        if (auto views = driver.findEvery(look); !views.empty()) return inTappingOrder(driver, std::move(views));
    }
    if (auto marker = findMarker(driver, name)) return {marker};
    return {};
}

std::string ConsoleShell::echoed(std::string_view line) const {
    std::string_view rest = line;
    if (takeToken(rest) != "type" || !keyWindow()) return std::string(line);
    std::string_view text = rest;
    const auto target = typingTarget(UiDriver(keyWindow()), takeToken(text));
    const auto field = entryField(target);
    // Nothing found may well be the password field misnamed: its text is not shown either.
    // Anything else that is found (a plain field, a label, a button) is no password field.
    if (target && !(field && field->isSecureTextEntry())) return std::string(line);
    return std::string(line.substr(0, line.size() - text.size())) + TextField::secureText(unquoted(text));
}

std::string ConsoleShell::coverNote(const UiDriver& driver, const View* view) {
    auto top = driver.topViewController();
    if (!view && top) view = top->view().get();
    auto cover = view ? driver.coverOver(*view) : nullptr;
    if (!cover) return {};
    auto line = describeOverlay(*cover);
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
        // A dialog's own rows may be untitled buttons under their captions: a finger on the caption.
        UiDriver driver(keyWindow());
        const auto caption = index < 0 ? driver.find([&](const View& v) {
            return v.isDescendantOf(*view) && UiDriver::shownText(v) == button;
        }) : nullptr;
        if (caption) return tapWhereSeen(driver, *caption, button);
        say("no button \"" + button + "\" (" + joined(titles, " | ") + ")");
        return false;
    }
    say("no alert is shown");
    return false;
}

std::string ConsoleShell::pickerOpeners(const UiDriver& driver) {
    std::vector<std::string> openers;
    for (const auto& button : driver.findAll<Button>()) {
        if (!button->acceptsTouches() || !button->hasActions(ControlEvent::TouchUpInside) || driver.coverOver(*button)) {
            continue;
        }
        const bool onBar = driver.find([&button](const View& v) {
            return dynamic_cast<const NavigationBar*>(&v) && button->isDescendantOf(v);
        }) != nullptr;
        const auto label = onBar ? std::nullopt : driver.labelOf(*button);
        if (!label) continue;
        const std::string title = button->currentTitle().value_or("");
        const std::string name = button->tag() != 0 ? "#" + std::to_string(button->tag()) : "\"" + title + "\"";
        openers.push_back(name + " (" + *label + " " + title + ")");
    }
    if (openers.empty()) return {};
    return "; a button beside its label may open one: " + joined(openers, ", ");
}

std::string_view ConsoleShell::commands() { return kHelp; }

std::string ConsoleShell::screenText() const {
    auto window = keyWindow();
    if (!window) return "no window is shown\n";
    std::string text;
    for (const auto& line : linesOf(describeScreen(window))) text += visibleText(line) + '\n';
    if (auto waiting = Toast::pending().size()) text += "toasts waiting: " + std::to_string(waiting) + '\n';
    return text;
}

std::string ConsoleShell::openingText() const {
    auto window = keyWindow();
    if (!window) return screenText();
    return visibleText(screenLine(UiDriver(window))) + '\n' + screenText();
}

ConsoleShell::Snapshot ConsoleShell::snapshot() const {
    Snapshot s;
    auto window = keyWindow();
    if (!window) return s;
    s.overlays = overlaysNow();
    const UiDriver driver(window);
    s.screen = screenLine(driver);
    const auto shown = linesOf(describeScreen(window));
    const bool holdsSecret = driver.find([](const View& v) {
        auto* field = dynamic_cast<const TextField*>(&v);
        return field && field->isSecureTextEntry() && !field->text().empty();
    }) != nullptr;
    const auto held = holdsSecret ? linesOf(describeScreen(window, SecureFields::AsHeld)) : shown;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& line = shown[i];
        const bool ofOverlay = std::any_of(s.overlays.begin(), s.overlays.end(),
                                           [&line](const auto& overlay) { return overlay.second == line; });
        if (ofOverlay) continue;
        // A held text of several lines does not line up: its change goes untold.
        const bool secret = held.size() == shown.size() && held[i] != line;
        s.lines.push_back(line + kHeldApart + (secret ? held[i] : std::string()));
    }
    s.toastsWaiting = Toast::pending().size();
    return s;
}

void ConsoleShell::lookAtOverlays() {
    auto now = overlaysNow();
    for (const auto& overlay : lastLook_) {
        if (holds(now, overlay) || holds(told_->overlays, overlay)) continue;
        // Told where it was first seen: a banner of a screen after the screen's line.
        const auto seen = std::find_if(seenAt_.begin(), seenAt_.end(),
                                       [&overlay](const auto& s) { return sameOverlay(s.first, overlay); });
        std::size_t at = flashes_.size();
        if (seen != seenAt_.end()) {
            at = seen->second;
            seenAt_.erase(seen);
        }
        flashes_.insert(flashes_.begin() + static_cast<std::ptrdiff_t>(at), {overlay.second, "gone: " + overlay.second});
        for (auto& s : seenAt_) {
            if (s.second >= at) s.second += 2;
        }
    }
    // A new screen before what came with it.
    if (auto window = keyWindow()) {
        if (auto screen = screenLine(UiDriver(window)); screen != lastScreen_) {
            flashes_.push_back(screen);
            lastScreen_ = std::move(screen);
        }
    }
    for (const auto& overlay : now) {
        if (!holds(lastLook_, overlay) && !holds(told_->overlays, overlay)) seenAt_.emplace_back(overlay, flashes_.size());
    }
    lastLook_ = std::move(now);
}

void ConsoleShell::waitWatchingOverlays(platform::Duration duration) {
    // A banner lasts 2 seconds: a wait sliced finer than that sees every one that flashes by.
    constexpr platform::Duration kSlice = std::chrono::milliseconds(100);
    for (platform::Duration passed{}; passed < duration;) {
        const auto step = std::min(kSlice, duration - passed);
        options_.wait(step);
        passed += step;
        platform::mainLoop().runUntilIdle();
        lookAtOverlays();
    }
}

void ConsoleShell::reportChanges(bool sayWhenNothing) {
    lookAtOverlays();
    Snapshot after = snapshot();
    const Snapshot& before = *told_;
    // What the command had to say of itself ("2 views show …") is no change.
    std::vector<std::string> lines = flashes_;
    for (auto& report : std::exchange(kitReports_, {})) lines.push_back(std::move(report));
    // A new screen is named where it came (lookAtOverlays); what it shows is for show. On the same
    // screen each line that changed is told.
    if (after.screen == before.screen) {
        for (auto& line : lineChanges(before.lines, after.lines)) {
            line.resize(line.rfind(kHeldApart));
            lines.push_back(std::move(line));
        }
    }
    auto shownAgain = [&](const auto& gone) {
        return std::any_of(after.overlays.begin(), after.overlays.end(), [&](const auto& o) {
            return o.second == gone.second && !holds(before.overlays, o);
        });
    };
    // One that took the place of its like is told as it comes again.
    for (const auto& o : before.overlays) {
        if (!holds(after.overlays, o) && !shownAgain(o)) lines.push_back("gone: " + o.second);
    }
    for (const auto& o : after.overlays) {
        if (!holds(before.overlays, o)) lines.push_back(o.second);
    }
    if (after.toastsWaiting > before.toastsWaiting) {
        auto waiting = Toast::pending();
        for (auto i = waiting.size() - (after.toastsWaiting - before.toastsWaiting); i < waiting.size(); ++i) {
            lines.push_back("toast waiting: " + waiting[i]);
        }
    }
    if (lines.empty() && sayWhenNothing) lines.emplace_back("(nothing changed)");
    lines.insert(lines.begin(), notes_.begin(), notes_.end());
    for (const auto& l : lines) say(l);
    *told_ = std::move(after);
}

}  // namespace tracker::shell
