#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/kits/KitReport.h"
#include "shell/ScreenChanges.h"

namespace platform::ui {
class TableViewCell;
class UiDriver;
class View;
}  // namespace platform::ui

namespace tracker::shell {

// Drives the key window from typed commands and prints what the user would see:
//   show [X] | tap X | tap map | type X TEXT | row SECTION ROW | row SECTION.ROW | row TEXT
//   alert BUTTON | pick TEXT... | slide X VALUE | back | pull | more | wait SECONDS | snap FILE
//   camera FILE | photo FILE | help | quit
// X names a view by "#TAG", its accessibility identifier (with or without the "@" show prints),
// or its visible text, title, placeholder or image name; on a map also a marker by its image or
// title; "type" also takes a field's label (the label left of it on its row). A name with spaces
// goes in double quotes.
// After each command the shell lets what the command set going run on without time passing (on a
// manual clock the requests in flight are answered), then prints what changed since it last told
// the screen, whatever command it happened under: a new screen by its name; on the same screen
// each line of the description that changed ("+", "-", "~", see lineChanges); any alert, banner,
// HUD or toast that appeared (again) or went; and what the phone's kits did meanwhile (calls, the
// pasteboard, badges). "tap" by a text or an image, and "row", tap where a finger on it would
// land; a row, and a text in a row, is first scrolled as far up as its table lets it and touched
// where no bar over the table covers it. Of several views that show a text, tap and row take the
// first in reading order and name them all. Text from the screens and kits is
// printed with its control characters escaped (visibleText).
// "snap" writes a PNG of the screen at the screen's scale and prints its path and pixel size; it
// takes the place of nothing but a regular file, and of that only once the picture is written whole.
// "camera" shows a PNG to the running camera, "photo" chooses one in the open photo picker; both
// print the codes read or "no code".
// Lines starting with '#' are comments.
class ConsoleShell {
public:
    struct Options {
        // Prints each command before its effect, so that a piped script reads as a transcript.
        bool echo = false;
        // Lets the main loop run for that long; the default runs it in real time.
        std::function<void(platform::Duration)> wait;
    };

    // While the shell lives, the kits' reports come to it (see KitReport).
    ConsoleShell(std::istream& in, std::ostream& out, Options options);
    ConsoleShell(std::istream& in, std::ostream& out);
    ~ConsoleShell();
    ConsoleShell(const ConsoleShell&) = delete;
    ConsoleShell& operator=(const ConsoleShell&) = delete;

    // Runs commands until "quit" or the end of the input.
    void run();
    // Runs one command line; false once the shell should stop.
    bool execute(std::string_view line);
    // How many commands were refused (the reason was printed), a line too long for one included.
    int refusedCommands() const { return refused_; }
    // While the shell waits for a command, tells what changed since it last told the screen (the
    // answers that came meanwhile), and flushes; nothing when nothing changed.
    void tellChangesWhileWaiting();
    // The password field the line types into without giving the text, named as it names it: at a
    // terminal that text is asked for as a secret. None for any other line.
    std::optional<std::string> secretField(std::string_view line) const;
    // The command as the transcript shows it, and a terminal leaves it: text typed into a secure
    // field reads as its dots.
    std::string echoed(std::string_view line) const;
    // Whether the line asks the shell to stop ("quit" or "exit").
    static bool isQuit(std::string_view line);

    // The screen as text: describeScreen of the key window, then the overlays.
    std::string screenText() const;
    // The screen as the transcript first tells it: named as a new screen is, then as show prints it.
    std::string openingText() const;

    // The list of commands "help" prints.
    static std::string_view commands();

private:
    // Prints one line, escaped as visibleText does.
    void say(std::string_view line);
    // Prints what comes while no command runs, at once (at a terminal, above the line typed).
    void sayWhileWaiting(const std::vector<std::string>& lines);
    // Refuses a line longer than a command may be, echoed as far as its head.
    void refuseOverlong(std::string_view line);
    // Tells what changed since the transcript last told the screen, and notes it as told.
    void reportChanges(bool sayWhenNothing);
    // By a handle of the view's own (#TAG, its identifier, "map", "slider"): commands act on it.
    std::shared_ptr<platform::ui::View> findByHandle(const platform::ui::UiDriver& driver, const std::string& name) const;
    // By what it shows (text, title, placeholder, image) or a marker: a finger goes where it is seen.
    std::shared_ptr<platform::ui::View> findByLook(const platform::ui::UiDriver& driver, const std::string& name) const;
    // Every view that looks so, the one findByLook and tap take first: on the topmost layer (an
    // alert over the screen), the first in reading order.
    static std::vector<std::shared_ptr<platform::ui::View>> everyByLook(const platform::ui::UiDriver& driver,
                                                                        const std::string& name);
    std::shared_ptr<platform::ui::View> findView(const platform::ui::UiDriver& driver, const std::string& name) const;
    // The view "type" writes into: a field by its text, placeholder or label, else as findView.
    std::shared_ptr<platform::ui::View> typingTarget(const platform::ui::UiDriver& driver, const std::string& name) const;
    // Why the view (by default the top screen) cannot be touched, when something drawn over the
    // whole screen takes the touch.
    static std::string coverNote(const platform::ui::UiDriver& driver, const platform::ui::View* view = nullptr);
    // Why a tap on the view (where it is seen, when `whereSeen`: `touched` is what the finger
    // there landed on) did nothing: ": covered by …", ": it is disabled", ": a finger there lands
    // on …".
    static std::string whyNoTap(const platform::ui::UiDriver& driver, const platform::ui::View& view,
                                const platform::ui::View* touched, bool whereSeen);
    // Why a press and hold on the view did nothing: what covers it, or that it answers none.
    static std::string whyNoPress(const platform::ui::UiDriver& driver, const platform::ui::View& view);
    // A finger on the middle of what shows of the view: the topmost view there that takes touches
    // (a row's button, say) gets the tap. A row, or a view in one, is first scrolled as far up as
    // its table lets it, and touched on the largest part no view over the table (a bar) covers.
    // When nothing takes the tap, says why, calling the view `name`.
    bool tapWhereSeen(platform::ui::UiDriver& driver, const platform::ui::View& view, const std::string& name);
    // False when the command could not be done (the reason is printed).
    bool runCommand(const std::string& command, std::string_view rest);
    bool tap(platform::ui::UiDriver& driver, const std::string& name);
    bool pressOverlayButton(const std::string& button);
    bool pickOnShownPicker(platform::ui::UiDriver& driver, std::string_view rest);
    // The buttons that may open a picker: those that stand beside a label as its value.
    static std::string pickerOpeners(const platform::ui::UiDriver& driver);
    bool pickRowShowing(platform::ui::UiDriver& driver, const std::string& text);
    bool slide(platform::ui::UiDriver& driver, std::string_view rest);
    // Lets time pass in short steps, noting overlays that come and go before the wait ends.
    void waitWatchingOverlays(platform::Duration duration);

    std::istream& in_;
    std::ostream& out_;
    Options options_;
    // What the command itself has to report, ahead of what changed on the screen.
    std::vector<std::string> notes_;
    // What the kits reported during the command.
    std::vector<std::string> kitReports_;
    bool inCommand_ = false;
    // Read by an end that cannot wait for the main thread.
    std::atomic<int> refused_ = 0;
    ScreenChanges changes_;
    platform::kits::KitReportSink previousKitSink_;
};

}  // namespace tracker::shell
