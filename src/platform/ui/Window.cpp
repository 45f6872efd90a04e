/*
 * Keeps one process-wide key window and shows a window's root controller once the window is
 * visible. The root's view goes in at subview index 0, so anything added later, overlays included,
 * sits above it. Appearance transitions are sent only for a window that is visible or becoming
 * visible. screenViews, overlays and topViewController all walk the same chain from the root: a
 * presented controller first, then a stack's top or the selected tab.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace platform::ui {

namespace {
// A strong reference, so the key window lives until another takes the slot or resetKey clears it.
std::shared_ptr<Window>& keySlot() {
    static std::shared_ptr<Window> key;
    return key;
}

struct ChainStep {
    std::shared_ptr<ViewController> controller;
    bool presented = false;
};

// One step down the visible chain: a screen presented by a controller covers what is below it;
// otherwise a stack shows its top and tabs their selected screen. No controller at the end.
ChainStep nextOnVisibleChain(const ViewController& vc) {
    // Checked first: a controller that presents another yields that screen, even when it is itself
    // a stack or tabs.
    if (auto p = vc.presentedViewController()) return {std::move(p), true};
    if (auto* nav = dynamic_cast<const NavigationController*>(&vc)) return {nav->topViewController(), false};
    if (auto* tabs = dynamic_cast<const TabBarController*>(&vc)) return {tabs->selectedViewController(), false};
    return {};
}
}  // namespace

Window::Window() : Window(screen().bounds()) {}

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
    // Setting the same root again sends no appearance calls.
    if (vc == root_) return;
    auto old = std::move(root_);
    root_ = std::move(vc);
    // Only a loaded view is detached; otherwise the old root's view is not asked for.
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (visible_ && root_) insertSubview(root_->view(), 0);
    if (visible_) transition(old.get(), root_.get(), false);
}

void Window::makeKeyAndVisible() {
    // weak_from_this fails for a window not owned by a shared_ptr, which then stays as it is.
    auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (!self) return;  // only a shared window can be the key window
    auto& slot = keySlot();
    if (slot && slot != self) {
        // The window that loses the key leaves the screen.
        if (slot->root_ && slot->visible_) transition(slot->root_.get(), nullptr, false);
        slot->visible_ = false;
    }
    slot = self;
    // Already shown: becoming key again adds no view and sends no calls.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        insertSubview(root_->view(), 0);
        transition(nullptr, root_.get(), false);
    }
}

bool Window::isKeyWindow() const { return keySlot().get() == this; }

void Window::removeOverlay(const std::shared_ptr<View>& view) {
    if (view && view->superview() == this) view->removeFromSuperview();
}

std::vector<std::shared_ptr<View>> Window::overlays() const {
    auto screens = screenViews();
    std::vector<std::shared_ptr<View>> out;
    for (const auto& v : subviews()) {
        if (std::find(screens.begin(), screens.end(), v) == screens.end()) out.push_back(v);
    }
    return out;
}

std::vector<std::shared_ptr<View>> Window::screenViews() const {
    std::vector<std::shared_ptr<View>> out;
    if (root_ && root_->isViewLoaded()) out.push_back(root_->view());
    // Stack and tab steps add no view; they are followed only to reach screens presented further
    // down.
    for (auto vc = root_; vc;) {
        auto [next, presented] = nextOnVisibleChain(*vc);
        if (presented && next->isViewLoaded()) out.push_back(next->view());
        vc = std::move(next);
    }
    return out;
}

std::shared_ptr<ViewController> Window::topViewController() const {
    auto vc = root_;
    while (vc) {
        auto next = nextOnVisibleChain(*vc).controller;
        if (!next) break;
        vc = std::move(next);
    }
    return vc;
}

std::shared_ptr<Window> Window::key() { return keySlot(); }

void Window::resetKey() {
    auto& slot = keySlot();
    if (slot && slot->root_ && slot->visible_) transition(slot->root_.get(), nullptr, false);
    if (slot) slot->visible_ = false;
    slot.reset();
}

std::shared_ptr<Window> keyWindow() { return Window::key(); }

}  // namespace platform::ui
