/*
 * Drives the app's windows from text commands. Each line is trimmed, echoed, split into a command
 * word and its rest, and dispatched by runCommand to a UiDriver bound to the key window. Around
 * every command, execute opens a change window in changes_, gathers notes_ and kit reports, and
 * runs the main loop until idle. It then prints the notes followed by the changes seen. Named
 * views are looked up first by handle (tag, identifier, map, slider, blank button) and then by
 * what they show. Failures explain themselves through coverNote and whyNoTap, and each refused
 * command raises refused_.
 */
#include "shell/ConsoleShell.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <istream>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/core/Joined.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/KitReport.h"
#include "platform/map/MapView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/CommandWords.h"
#include "shell/FileCommands.h"
#include "shell/InputLines.h"
#include "shell/NearestChoices.h"
#include "shell/RowGeometry.h"
#include "shell/ViewNames.h"
#include "shell/VisibleText.h"
#include "shell/WrittenDay.h"

namespace tracker::shell {

using namespace platform::ui;
using platform::joined;

namespace {

// Also the source of command words for Tab completion. A command's line starts with exactly two
// blanks and its continuation lines with more, and a FILE argument turns on file completion, so
// editing this text changes completion too.
constexpr const char* kHelp =
    "commands:\n"
    "  show [X]              print the screen, or the view X and what is inside it\n"
    "  tap X                 tap a view (#TAG, its identifier with or without @, text, title,\n"
    "                        placeholder or image; on a map, a marker's image or title; a segment\n"
    "                        by its title); a text or image is tapped where a finger on it lands,\n"
    "                        a row's text as row taps the row; of several views showing it, the\n"
    "                        first in reading order (an alert's first), all of them named; a\n"
    "                        button showing nothing by \"<blank N>\" as show prints it\n"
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

// What its screen draws over the view, named as a finger there would find it: the view it lands on
// in what hides the view (the map in the enlarged map's frame), else what hides it.
std::string coveringName(const UiDriver& driver, const View& view) {
    // Without anything hiding the view, a generic phrase is used.
    const auto hider = driver.hiderOver(view);
    if (!hider) return "what lies over it";
    const auto shows = driver.visiblePart(view);
    // The finger goes to the centre of the part still shown. If it lands inside the hider, that
    // inner view is named; otherwise the hider itself is.
    const auto touched = shows ? driver.hitTest(shows->center()) : nullptr;
    if (touched && (touched == hider || touched->isDescendantOf(*hider))) return touchedName(*touched);
    return touchedName(*hider);
}

// The titles of a wheel's rows.
std::vector<std::string> wheelTitles(PickerView& list, int column) {
    std::vector<std::string> titles;
    for (int row = 0; row < list.numberOfRowsInComponent(column); ++row) {
        // A row without a title counts as an empty one, so the list keeps one entry per row and
        // its indexes are row numbers.
        titles.push_back(list.titleForRow(row, column).value_or(""));
    }
    return titles;
}

// The field typing into the view goes to: the view itself, or a search bar's field.
std::shared_ptr<TextField> entryField(const std::shared_ptr<View>& view) {
    // A search bar is checked first, because typing into it goes to its inner field.
    if (auto bar = std::dynamic_pointer_cast<SearchBar>(view)) return bar->textField();
    return std::dynamic_pointer_cast<TextField>(view);
}

// The field a view that is none holds (a row's image over its password field): the one a name
// that finds the view most likely meant.
std::shared_ptr<TextField> fieldInside(const UiDriver& driver, const View& view) {
    // Takes the first field, in the driver's search order, that lies inside the view.
    return std::dynamic_pointer_cast<TextField>(
        driver.find([&view](const View& v) { return dynamic_cast<const TextField*>(&v) && v.isDescendantOf(view); }));
}

// The field as type takes it: by its placeholder, else its tag.
std::string fieldName(const TextField& field) {
    // An absent or empty placeholder falls back to the tag, as in "#3".
    if (field.placeholder() && !field.placeholder()->empty()) return "\"" + *field.placeholder() + "\"";
    return "#" + std::to_string(field.tag());
}

// The lines of a view and of what is shown inside it.
void describeTree(View& view, std::vector<std::string>& out) {
    // Hidden or fully transparent views are left out together with all their subviews.
    if (view.isHidden() || view.alpha() <= 0) return;
    // A view that describes itself supplies every line for itself and its subtree; its children
    // are not visited.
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
    // Searched from the back, so the last marker found wins.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        const auto& marker = *it;
        const auto& image = marker->imageName();
        const auto title = marker->annotation() ? marker->annotation()->title() : std::nullopt;
        // The title is an optional, so a marker without an annotation or title never matches by
        // title.
        if (image == name || image == name + ".png" || title == name) return marker;
    }
    return nullptr;
}

}  // namespace


ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out, Options options)
    : in_(in), out_(out), options_(std::move(options)) {
    // Without a wait in the options, waiting runs the main loop for the given duration.
    if (!options_.wait) options_.wait = [](platform::Duration d) { platform::mainLoop().runFor(d); };
    // Between commands (a timer at a terminal) a report is printed at once; during one it joins
    // the command's changes.
    previousKitSink_ = platform::kits::setKitReportSink([this](std::string_view line) {
        if (inCommand_) {
            kitReports_.emplace_back(line);
            return;
        }
        sayWhileWaiting({std::string(line)});
    });
}

ConsoleShell::ConsoleShell(std::istream& in, std::ostream& out) : ConsoleShell(in, out, Options{}) {}

ConsoleShell::~ConsoleShell() { platform::kits::setKitReportSink(std::move(previousKitSink_)); }

void ConsoleShell::run() {
    std::string line;
    while (std::getline(in_, line)) {
        // execute returns false only for quit or exit; the end of input also ends the loop.
        if (!execute(line)) break;
    }
}

bool ConsoleShell::isQuit(std::string_view line) {
    std::string_view rest = line;
    const std::string command = takeToken(rest);
    // Only a bare quit or exit counts here. "quit now" is dispatched and refused as taking no
    // words.
    return (command == "quit" || command == "exit") && trimmed(rest).empty();
}

// Every line said passes through visibleText before it is printed.
void ConsoleShell::say(std::string_view line) { out_ << visibleText(line) << '\n'; }

bool ConsoleShell::execute(std::string_view line) {
    // The line as read: blanks that pad one past the cap do not make it a command.
    if (line.size() > InputLines::kMostLineBytes) {
        // The cap is tested on the untrimmed length, and the line is refused before any echo or
        // parsing.
        refuseOverlong(trimmed(line));
        return true;
    }
    line = trimmed(line);
    // Blank lines and lines starting with # are comments: they are not counted and produce no
    // change report.
    if (line.empty() || line.front() == '#') return true;
    // Flushed at once: trace lines the command causes go to another stream and come after it.
    if (options_.echo) {
        say("> " + echoed(line));
        out_.flush();
    }
    // Quit is tested after the echo, so a script's transcript still shows it.
    if (isQuit(line)) return false;
    std::string_view rest = line;
    const std::string command = takeToken(rest);
    // With no key window there is nothing to drive, so the command counts as refused and no change
    // window opens.
    if (!keyWindow()) {
        say("no window is shown");
        ++refused_;
        return true;
    }
    // Opens a fresh change window and note list. While inCommand_ is set, kit reports go into
    // kitReports_ until the report is printed.
    changes_.beginCommand();
    notes_.clear();
    inCommand_ = true;
    bool done = false;
    try {
        done = runCommand(command, rest);
    } catch (const std::bad_alloc&) {
        // A command that needs more memory than is left is refused; the program goes on.
        say(command + ": not enough memory; not done");
    }
    // Every command that returns false raises refused_, including one that ran out of memory.
    if (!done) ++refused_;
    changes_.look();
    // What the command set going runs on as far as it does without time passing, so that the
    // transcript of a script is the same each run.
    options_.wait(platform::Duration::zero());
    // A zero-length wait, then running the loop until idle, settles work the command started
    // without letting time pass.
    platform::mainLoop().runUntilIdle();
    // show, help and snap print their own output, so "(nothing changed)" is never added after
    // them.
    const bool printsItsOwn = command == "show" || command == "help" || command == "snap";
    // Only a command that succeeded says "(nothing changed)" when no change was seen.
    reportChanges(done && !printsItsOwn);
    inCommand_ = false;
    out_.flush();
    return true;
}

void ConsoleShell::tellChangesWhileWaiting() {
    // Does nothing during a command, whose own report will carry the changes, or when no window is
    // shown.
    if (inCommand_ || !keyWindow()) return;
    changes_.beginCommand();
    // Prints, and flushes, only when the change list is not empty.
    if (const auto lines = changes_.tell({}); !lines.empty()) sayWhileWaiting(lines);
}

void ConsoleShell::sayWhileWaiting(const std::vector<std::string>& lines) {
    for (const auto& line : lines) say(line);
    out_.flush();
}

void ConsoleShell::refuseOverlong(std::string_view line) {
    if (options_.echo) {
        // Echoed as far as a short head of it, cut between characters.
        constexpr std::size_t kEchoedBytes = 60;
        // At most the first 60 bytes of the trimmed line.
        auto head = line.substr(0, kEchoedBytes);
        while (!head.empty() && (static_cast<unsigned char>(line[head.size()]) & 0xC0) == 0x80) head.remove_suffix(1);
        say("> " + std::string(head) + "…");
    }
    say("a command line takes at most " + std::to_string(InputLines::kMostLineBytes) +
        " bytes: this one was refused whole");
    out_.flush();
    // An overlong line counts as a refused command.
    ++refused_;
}

std::shared_ptr<View> ConsoleShell::typingTarget(const UiDriver& driver, const std::string& name) const {
    // A field matched by placeholder or label is tried before the general lookup, so it wins over
    // a label showing the same text.
    if (auto field = driver.findField(name)) return field;
    return findView(driver, name);
}

bool ConsoleShell::pickOnShownPicker(UiDriver& driver, std::string_view rest) {
    // Takes the first list or date picker in the driver's search order.
    const auto shown = driver.find([](const View& v) {
        return dynamic_cast<const PickerView*>(&v) != nullptr || dynamic_cast<const DatePicker*>(&v) != nullptr;
    });
    if (!shown) {
        say("no picker shown" + pickerOpeners(driver));
        return false;
    }
    // A covered picker is refused before any wheel moves.
    if (driver.coverOver(*shown)) {
        say("the picker cannot be reached now" + coverNote(driver, shown.get()));
        return false;
    }
    if (auto date = std::dynamic_pointer_cast<DatePicker>(shown)) {
        const std::string text = unquoted(rest);
        // The allowed range is built once and used in two of the messages below.
        const std::string days = " (" + dayText(date->firstDay()) + " to " + dayText(date->lastDay()) + ")";
        // Parsing, calendar validity and the picker's own range are checked in that order, each
        // with its own message. The date is set only when all three pass.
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
        // Records every wheel's row before any turns, so putBack can restore all of them.
        std::vector<int> before;
        for (int column = 0; column < list->numberOfComponents(); ++column) {
            before.push_back(list->selectedRowInComponent(column));
        }
        // A pick that fails moves nothing: every wheel not where it was goes back, the first one
        // first, as the rows of the later ones follow it.
        const auto putBack = [&] {
            for (int wheel = 0; wheel < list->numberOfComponents(); ++wheel) {
                const int was = before[static_cast<std::size_t>(wheel)];
                // Goes back through userSelectRow as a finger would, so later wheels refresh their
                // rows after an earlier one moves; only wheels that moved are turned.
                if (list->selectedRowInComponent(wheel) != was) list->userSelectRow(was, wheel);
            }
        };
        // Which wheels turn follows what the earlier ones chose: each is counted as it comes.
        int turning = 0;
        for (int column = 0; column < list->numberOfComponents(); ++column) {
            // A wheel of one row has nothing to choose.
            if (list->numberOfRowsInComponent(column) <= 1) continue;
            ++turning;
            const std::string word = takeToken(rest);
            // Running out of words leaves the remaining wheels where they are and is not an error.
            if (word.empty()) break;
            const auto titles = wheelTitles(*list, column);
            // Needs an exact title match; the first row with that title is chosen.
            const auto row = std::find(titles.begin(), titles.end(), word) - titles.begin();
            if (row == static_cast<std::ptrdiff_t>(titles.size())) {
                putBack();
                // The wheel is numbered from 1 in the message, and choicesBeside offers titles
                // near the word.
                say("no \"" + word + "\" on wheel " + std::to_string(column + 1) + " (" + choicesBeside(word, titles) + ")");
                return false;
            }
            if (row != list->selectedRowInComponent(column)) list->userSelectRow(static_cast<int>(row), column);
        }
        // Words left over after the last turning wheel undo the pick. By then, turning counts
        // every wheel with more than one row.
        if (!trimmed(rest).empty()) {
            putBack();
            say("pick takes a text for each wheel that turns, " + std::to_string(turning) + " on this picker");
            return false;
        }
    }
    auto done = driver.doneButtonOf(*shown);
    // The pick is done only when the picker's done button is tapped. A failed tap leaves the
    // chosen rows in place.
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
    // With several matches, the first in row order is taken and a note lists them all.
    if (rows.size() > 1) {
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(rowName(row.indexPath));
        notes_.push_back(std::to_string(rows.size()) + " rows show \"" + text + "\" (" + joined(names, ", ") +
                         "): took the first, " + names.front());
    }
    // The chosen row may be off screen. If scrolling it into view fails, that is reported like
    // finding no match.
    const auto cell = driver.scrollRowIntoView(rows.front().indexPath, rows.front().table);
    if (!cell) {
        say("no row \"" + text + "\"" + coverNote(driver));
        return false;
    }
    // The row is tapped where a finger would land on it, not at its frame.
    return tapWhereSeen(driver, *cell, rowName(rows.front().indexPath));
}

bool ConsoleShell::slide(UiDriver& driver, std::string_view rest) {
    rest = trimmed(rest);
    // The value is the last blank-separated word, so a slider's name may itself contain blanks.
    const auto space = rest.find_last_of(" \t");
    const auto value = space == std::string_view::npos ? std::nullopt : decimal(rest.substr(space + 1));
    if (!value) {
        say("slide takes a slider and a value");
        return false;
    }
    // Quotes around the name are dropped only after the value has been split off.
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
    // A value outside the slider's range is refused with the range, not clamped.
    if (*value < slider->minimumValue() || *value > slider->maximumValue()) {
        std::ostringstream range;
        range << slider->minimumValue() << " to " << slider->maximumValue();
        say("\"" + name + "\" goes from " + range.str());
        return false;
    }
    // A move the driver refuses is explained by coverNote when something covers the slider.
    if (!driver.moveSlider(slider, *value)) {
        say("\"" + name + "\" cannot be moved now" + coverNote(driver, slider.get()));
        return false;
    }
    return true;
}

bool ConsoleShell::runCommand(const std::string& command, std::string_view rest) {
    // Builds a fresh driver over the key window for each command; execute has already checked that
    // one exists.
    UiDriver driver(keyWindow());
    auto fail = [this](const std::string& message) {
        say(message);
        return false;
    };
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    // These commands fail when anything at all follows them.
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
    // The rest is tested after unquoting, so `tap ""` counts as being given nothing.
    if (const auto need = needs.find(command); need != needs.end() && unquoted(rest).empty()) {
        return fail(command + " takes " + need->second);
    }
    if (command == "show") {
        if (trimmed(rest).empty()) {
            // A bare show prints the whole screen text directly, not line by line through say.
            out_ << screenText();
            return true;
        }
        const std::string name = unquoted(rest);
        auto view = findView(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        std::vector<std::string> lines;
        // show X prints X and its visible subtree, one described view per line.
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
        // The field name is the first token, quoted if it holds blanks; the text is the rest, with
        // quotes around it dropped.
        const std::string name = takeToken(rest);
        const std::string text = unquoted(rest);
        auto view = typingTarget(driver, name);
        if (!view) return fail("no view named " + quoted(name));
        // A target that is no field is refused, and the message names a field inside it when one
        // exists.
        if (!entryField(view)) {
            const auto inside = fieldInside(driver, *view);
            return fail("cannot type into " + quoted(name) + ": it is no field" +
                        (inside ? "; the field in it is " + fieldName(*inside) : ""));
        }
        if (!driver.typeText(view, text)) return fail("cannot type into " + quoted(name) + coverNote(driver, view.get()));
    } else if (command == "row") {
        const auto position = rowPosition(rest);
        // A rest that does not parse as a position is matched against row texts instead: "row 2 3"
        // taps by position, "row ET100" by text.
        if (!position) return pickRowShowing(driver, unquoted(rest));
        // Rows given by position are scrolled to the top before they are tapped.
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
        // When back fails, the message tells a missing left control apart from one that cannot be
        // pressed.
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
        // The range of 0 to 3600 seconds is inclusive, and fractional seconds are allowed.
        if (!seconds || *seconds < 0 || *seconds > 3600) return fail("wait takes a number of seconds (0 to 3600)");
        // The fractional seconds are converted to the platform duration with duration_cast, which
        // truncates.
        waitWatchingOverlays(std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(*seconds)));
    } else if (command == "snap") {
        const auto snapped = FileCommands::snap(rest);
        say(snapped.line);
        // snap prints its own result line and returns its success directly.
        return snapped.done;
    } else if (command == "camera" || command == "photo") {
        auto shown = FileCommands::showPicture(driver, command, rest);
        if (!shown.done) return fail(shown.line);
        // A successful camera or photo command reports its line as a note, ahead of the changes.
        notes_.push_back(std::move(shown.line));
    } else {
        return fail("unknown command " + quoted(command) + " (help lists the commands)");
    }
    return true;
}

bool ConsoleShell::tap(UiDriver& driver, const std::string& name) {
    // A handle (tag, identifier, map, slider, blank) wins. Only without one is the name looked up
    // by what views show.
    auto view = findByHandle(driver, name);
    const bool byLook = !view;
    if (byLook) {
        const auto views = everyByLook(driver, name);
        if (views.empty()) {
            say("no view named \"" + name + "\"");
            return false;
        }
        view = views.front();
        // With several views showing the name, the first in tapping order is used, and a note
        // names them all.
        if (views.size() > 1) notes_.push_back(severalShowing(name, views, *view));
    }
    const auto refused = [&] {
        say("\"" + name + "\" cannot be tapped now" + whyNoTap(driver, *view, nullptr, false));
        return false;
    };
    // A segment is tapped by its title: the control found is the whole row of segments.
    if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view)) {
        const auto& items = segments->items();
        // The segment's index is its title's position. A name matching no title gives the item
        // count, which is left for chooseSegment to refuse.
        const auto index = std::find(items.begin(), items.end(), name) - items.begin();
        return driver.chooseSegment(segments, static_cast<int>(index)) || refused();
    }
    // A marker is touched as the map picks it, whatever of its callout lies over it.
    const bool whereSeen = byLook && !std::dynamic_pointer_cast<platform::map::AnnotationView>(view);
    if (whereSeen) return tapWhereSeen(driver, *view, name);
    // refused() runs only when the direct tap fails.
    return driver.tap(view) || refused();
}

bool ConsoleShell::tapWhereSeen(UiDriver& driver, const View& view, const std::string& name) {
    // A row, and what a row shows, is lifted as far up as its table lets it and touched where
    // nothing drawn over the table (a bar) takes the finger.
    const TableViewCell* row = rowHolding(view);
    // For a row, or a view inside one, the row is lifted first so that bars over the table do not
    // take the finger.
    if (row) liftRow(driver, *row);
    const auto shows = driver.visiblePart(view);
    // What its screen draws over it (an enlarged map over the labels it lies on) takes the finger.
    const auto reachable = row ? driver.reachablePart(view, row) : driver.unhiddenPart(view, view, driver.visibleViews());
    // The touch goes to whatever lies under the centre of that part, which may be a different
    // view.
    auto touched = reachable ? driver.hitTest(reachable->center()) : nullptr;
    // Another view than the one named that takes the touch (a button over a caption, or one the
    // caption lies in) is named as it is before the tap changes it.
    std::optional<std::string> other;
    if (touched) {
        const View& named = row ? *row : view;
        const bool touchedControl = dynamic_cast<const Control*>(touched.get()) != nullptr;
        // Another view is noted when the touch lands outside the named one, unless that view is
        // merely a non-control container of it.
        if (!touched->isDescendantOf(named) && (touchedControl || !named.isDescendantOf(*touched))) {
            // Described before the tap, since the tap may change it.
            other = describeView(*touched).value_or(touchedName(*touched));
        }
    }
    if (touched && driver.tap(touched)) {
        if (other) notes_.push_back("a finger on \"" + name + "\" lands on " + *other);
        return true;
    }
    // The view is shown but no part of it can be reached, and no cover explains that. The hider is
    // named, or, for a row, whatever a finger on its centre lands on.
    if (shows && !reachable && coverNote(driver, &view).empty()) {
        if (!row) {
            say("\"" + name + "\" cannot be tapped now: covered by " + coveringName(driver, view));
            return false;
        }
        const auto over = driver.hitTest(shows->center());
        say("\"" + name + "\" cannot be tapped now: wherever it shows, a finger lands on " +
            (over ? touchedName(*over) : std::string("what lies over it")));
        return false;
    }
    // Otherwise whyNoTap explains the failure, using the touched view when one was hit.
    say("\"" + name + "\" cannot be tapped now" + whyNoTap(driver, view, touched.get(), true));
    return false;
}

std::string ConsoleShell::whyNoTap(const UiDriver& driver, const View& view, const View* touched, bool whereSeen) {
    // A cover over the view explains the failure before anything else.
    if (auto note = coverNote(driver, &view); !note.empty()) return note;
    const View* target = touched ? touched : &view;
    // ownTouch means the finger lands on the view itself, inside it, or on a view containing it.
    const bool ownTouch = target == &view || target->isDescendantOf(view) || view.isDescendantOf(*target);
    // Walks up from the touched view. The first enabled control ends the search; a disabled one
    // found before it makes the answer "disabled".
    for (const View* u = target; u; u = u->superview()) {
        auto* control = dynamic_cast<const Control*>(u);
        if (!control) continue;
        if (control->isEnabled()) break;
        // The disabled control is the view's own when the touch is its own or when the view lies
        // inside that control.
        if (ownTouch || view.isDescendantOf(*u)) return ": it is disabled";
        return ": a finger there lands on " + touchedName(*u) + ", which is disabled";
    }
    // Only a tap made where the view is seen that hit nothing is reported as out of sight.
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
    // "#N" with a number after it looks up the tag; "#abc" falls through to identifiers and looks.
    if (name.size() > 1 && name.front() == '#') {
        if (auto tag = integer(std::string_view(name).substr(1))) return driver.findByTag(*tag);
    }
    if (name.empty()) return nullptr;
    // An identifier as show prints it, "@historyButton", or without its "@".
    if (name.size() > 1 && name.front() == '@') {
        if (auto view = driver.findByIdentifier(std::string_view(name).substr(1))) return view;
    }
    if (auto view = driver.findByIdentifier(name)) return view;
    // "map" and "slider" name the first such view only when no identifier matched those words.
    if (name == "map") {
        if (auto map = driver.first<platform::map::MapView>()) return map;
    }
    if (name == "slider") {
        if (auto slider = driver.first<Slider>()) return slider;
    }
    // As a last handle, a button showing nothing, named as show prints it.
    return driver.findBlank(name);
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
    // A map marker found by image or title is the last resort.
    if (auto marker = findMarker(driver, name)) return {marker};
    return {};
}

// Gives the name only for a line that is exactly "type NAME" with a secure text field as its
// target; anything else gives none.
std::optional<std::string> ConsoleShell::secretField(std::string_view line) const {
    std::string_view rest = line;
    if (takeToken(rest) != "type" || !keyWindow()) return std::nullopt;
    std::string name = takeToken(rest);
    if (name.empty() || !rest.empty()) return std::nullopt;
    const auto field = entryField(typingTarget(UiDriver(keyWindow()), name));
    if (!field || !field->isSecureTextEntry()) return std::nullopt;
    return name;
}

std::string ConsoleShell::echoed(std::string_view line) const {
    std::string_view rest = line;
    if (takeToken(rest) != "type" || !keyWindow()) return std::string(line);
    std::string_view text = rest;
    const UiDriver driver(keyWindow());
    const auto target = typingTarget(driver, takeToken(text));
    auto field = entryField(target);
    // A target that is no field stands for the field inside it, the same one type's error would
    // name.
    if (target && !field) field = fieldInside(driver, *target);
    // Nothing found may well be the password field misnamed: its text is not shown either.
    // Anything else that is found (a plain field, a label, a button) holding no password field is
    // none.
    if (target && !(field && field->isSecureTextEntry())) return std::string(line);
    // Keeps the line up to where the text begins and replaces the text with secureText of its
    // unquoted form.
    return std::string(line.substr(0, line.size() - text.size())) + TextField::secureText(unquoted(text));
}

std::string ConsoleShell::coverNote(const UiDriver& driver, const View* view) {
    auto top = driver.topViewController();
    // Without a view, the top controller's view is checked, so a general failure is explained by a
    // cover over the screen.
    if (!view && top) view = top->view().get();
    auto cover = view ? driver.coverOver(*view) : nullptr;
    if (!cover) return {};
    auto line = describeOverlay(*cover);
    if (!line) line = describeView(*cover);
    // Prefers an overlay's description, then a plain view description, then a generic phrase.
    return ": covered by " + line.value_or("a view over the whole screen");
}

bool ConsoleShell::pressOverlayButton(const std::string& button) {
    auto overlays = keyWindow()->overlays();
    // Overlays are searched from the last one. Only the first alert, sheet or dialog met is tried;
    // the rest are never reached.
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
            // Later duplicates win: with two buttons of the same title, the last index is pressed.
            if (titles[i] == button) index = static_cast<int>(i);
        }
        // A number is read as an index only when no title matches. For example, "alert 1" presses
        // index 1 unless some button is titled "1".
        if (auto number = integer(button); index < 0 && number) index = *number;
        // A negative number presses nothing.
        if (index >= 0 && press(index)) return true;
        // A dialog's own rows may be untitled buttons under their captions: a finger on the caption.
        UiDriver driver(keyWindow());
        // Captions are searched only when no index was chosen. An index that press refused goes
        // straight to the error.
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
        // Only touchable buttons with a tap action and nothing covering them are offered.
        if (!button->acceptsTouches() || !button->hasActions(ControlEvent::TouchUpInside) || driver.coverOver(*button)) {
            continue;
        }
        const bool onBar = driver.find([&button](const View& v) {
            return dynamic_cast<const NavigationBar*>(&v) && button->isDescendantOf(v);
        }) != nullptr;
        // Buttons on a navigation bar are skipped, and so are buttons without a label beside them.
        const auto label = onBar ? std::nullopt : driver.labelOf(*button);
        if (!label) continue;
        const std::string title = button->currentTitle().value_or("");
        // Named by tag when the button has one, else by its title in quotes.
        const std::string name = button->tag() != 0 ? "#" + std::to_string(button->tag()) : "\"" + title + "\"";
        openers.push_back(name + " (" + *label + " " + title + ")");
    }
    if (openers.empty()) return {};
    // This is text to append to the "no picker shown" message, or nothing when no button
    // qualifies.
    return "; a button beside its label may open one: " + joined(openers, ", ");
}

// The help text doubles as the command list that completion parses.
std::string_view ConsoleShell::commands() { return kHelp; }

std::string ConsoleShell::screenText() const { return ScreenChanges::screenText(); }

std::string ConsoleShell::openingText() const { return ScreenChanges::openingText(); }

void ConsoleShell::reportChanges(bool sayWhenNothing) {
    // What the command had to say of itself ("2 views show …") is no change.
    auto lines = changes_.tell(std::exchange(kitReports_, {}));
    if (lines.empty() && sayWhenNothing) lines.emplace_back("(nothing changed)");
    // Notes come before the change lines.
    lines.insert(lines.begin(), notes_.begin(), notes_.end());
    for (const auto& l : lines) say(l);
}

void ConsoleShell::waitWatchingOverlays(platform::Duration duration) {
    // A banner lasts 2 seconds: a wait sliced finer than that sees every one that flashes by.
    constexpr platform::Duration kSlice = std::chrono::milliseconds(100);
    for (platform::Duration passed{}; passed < duration;) {
        // The last slice is shortened so the total equals the duration: 250 ms runs as 100, 100
        // and 50.
        const auto step = std::min(kSlice, duration - passed);
        options_.wait(step);
        passed += step;
        // After each slice the loop runs to idle and the changes are looked at, so overlays that
        // come and go within the wait are still seen.
        platform::mainLoop().runUntilIdle();
        changes_.look();
    }
}

}  // namespace tracker::shell
