#include "shell/ScreenChanges.h"

#include <algorithm>

#include "platform/ui/DescribeScreen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/Window.h"
#include "shell/LineChanges.h"
#include "shell/ViewNames.h"
#include "shell/VisibleText.h"

namespace tracker::shell {

using namespace platform::ui;

namespace {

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

}  // namespace

struct ScreenChanges::Snapshot {
    std::string screen;
    // The screen's description as show prints it, less the overlays' lines, each line followed by
    // kHeldApart and, where a secure field shows in it, that line with what the field holds: a
    // password typed over another of its length changes the line, though not its dots.
    std::vector<std::string> lines;
    OverlayLines overlays;
    std::size_t toastsWaiting = 0;
};

ScreenChanges::ScreenChanges() {
    if (keyWindow()) told_ = std::make_unique<Snapshot>(snapshot());
}

ScreenChanges::~ScreenChanges() = default;

void ScreenChanges::beginCommand() {
    if (!told_) told_ = std::make_unique<Snapshot>(snapshot());
    flashes_.clear();
    seenAt_.clear();
    lastLook_ = told_->overlays;
    lastScreen_ = told_->screen;
}

std::string ScreenChanges::screenText() {
    auto window = keyWindow();
    if (!window) return "no window is shown\n";
    std::string text;
    for (const auto& line : linesOf(describeScreen(window))) text += visibleText(line) + '\n';
    if (auto waiting = Toast::pending().size()) text += "toasts waiting: " + std::to_string(waiting) + '\n';
    return text;
}

std::string ScreenChanges::openingText() {
    auto window = keyWindow();
    if (!window) return screenText();
    return visibleText(screenLine(UiDriver(window))) + '\n' + screenText();
}

ScreenChanges::Snapshot ScreenChanges::snapshot() {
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

void ScreenChanges::look() {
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

std::vector<std::string> ScreenChanges::tell(std::vector<std::string> reports) {
    look();
    Snapshot after = snapshot();
    const Snapshot& before = *told_;
    std::vector<std::string> lines = flashes_;
    for (auto& report : reports) lines.push_back(std::move(report));
    // A new screen is named where it came (look); what it shows is for show. On the same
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
    *told_ = std::move(after);
    return lines;
}

}  // namespace tracker::shell
