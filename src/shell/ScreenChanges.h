#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class View;
}

namespace tracker::shell {

// What the transcript has told of the key window, and what changed since: a new screen by its
// name; on the same screen each line of the description that changed ("+", "-", "~", see
// lineChanges); any alert, banner, HUD or toast that appeared (again) or went, where it came.
class ScreenChanges {
public:
    // The screen shown, if any, counts as told.
    ScreenChanges();
    ~ScreenChanges();
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;

    // A command begins: what comes and goes from here is told against the screen as last told.
    void beginCommand();
    // Notes, in the order they came, a new screen and the overlays that came and went since the
    // last look.
    void look();
    // What changed since the screen was last told, and notes it as told: new screens and the
    // overlays that came and went, then `reports`, then the lines, overlays and toasts waiting
    // that differ.
    std::vector<std::string> tell(std::vector<std::string> reports);

    // The screen as text: describeScreen of the key window, then the overlays.
    static std::string screenText();
    // The screen as the transcript first tells it: named as a new screen is, then as show prints it.
    static std::string openingText();

private:
    // An overlay shown and its line. Held weakly: an overlay gone is never taken for a new one
    // that happens to come at its address.
    using OverlayLine = std::pair<std::weak_ptr<const platform::ui::View>, std::string>;
    struct Snapshot;

    static Snapshot snapshot();

    // What came and went during the command, in its order: new screens, and overlays that came and
    // went.
    std::vector<std::string> flashes_;
    // Where in flashes_ each overlay that came during the command was first seen: if it goes
    // before the command ends, it is told there.
    std::vector<std::pair<OverlayLine, std::size_t>> seenAt_;
    // The screen as the transcript has told it: every change is told against it, once.
    std::unique_ptr<Snapshot> told_;
    // The overlays seen at the last look during the command.
    std::vector<OverlayLine> lastLook_;
    // The screen line at the last look during the command.
    std::string lastScreen_;
};

}  // namespace tracker::shell
