/*
 * Keeps a stack of shared view controllers whose last element is the top screen, and a navigation
 * bar that is rebuilt from the top controller's navigation item. Push, pop and set operations
 * change the stack, adopt or disown the controllers, then call replaceTop. replaceTop swaps the
 * top screen's view under the bar when the view is loaded, redraws the bar, and runs the
 * transition while the stack is appearing. placeTopView sets the top view's vertical offset from
 * the bar's hidden and translucent state.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Screen.h"

namespace platform::ui {

namespace {
constexpr double kStatusBarHeight = 20;
constexpr double kBarHeight = 44;
constexpr const char* kDefaultBackTitle = "返回";
}  // namespace

// The bar sits below the status bar, at y 20 with height 44, as wide as the screen. A null root
// leaves the stack empty, and the bar then shows this controller's own item.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : bar_(std::make_shared<NavigationBar>(Rect{0, kStatusBarHeight, screen().size.width, kBarHeight})) {
    if (root) {
        adopt(*root);
        stack_.push_back(std::move(root));
    }
    updateNavigationBar();
}

NavigationController::~NavigationController() {
    // Screens kept elsewhere must not point back at a stack that is gone.
    for (auto& c : stack_) disown(*c);
}

void NavigationController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(std::nullopt);
    // The top view is added before the bar, so the bar is drawn over it.
    if (auto top = topViewController()) view()->addSubview(top->view());
    view()->addSubview(bar_);
    placeTopView();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

ViewController* NavigationController::visibleChild() const { return stack_.empty() ? nullptr : stack_.back().get(); }

void NavigationController::replaceTop(ViewController* from, const std::shared_ptr<ViewController>& to, bool animated) {
    if (isViewLoaded()) {
        if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
        // Index 0 keeps the new screen beneath the bar. A null `to` removes the old view and
        // inserts nothing.
        if (to) view()->insertSubview(to->view(), 0);
        placeTopView();
    }
    updateNavigationBar();
    // The bar is redrawn even before the view is loaded. Appearance callbacks run only while the
    // stack itself is appearing.
    if (isAppearing()) transition(from, to.get(), animated);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    // Null controllers, and controllers already on the stack, are ignored, so one controller never
    // appears twice.
    if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) return;
    auto from = topViewController();
    adopt(*vc);
    stack_.push_back(vc);
    replaceTop(from.get(), vc, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // With one screen or none there is nothing above the root, so nullptr is returned.
    if (stack_.size() < 2) return nullptr;
    auto popped = popToViewController(stack_[stack_.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* vc,
                                                                                      bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [vc](const auto& c) { return c.get() == vc; });
    // Returns nothing when vc is not found or is already the top. Example: for the stack [A,B,C,D]
    // and vc B, popped is [C,D], the stack becomes [A,B], and replaceTop goes from D to B.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    replaceTop(popped.back().get(), stack_.back(), animated);
    // Controllers are disowned only after the transition, so they are still adopted while it runs.
    for (auto& c : popped) disown(*c);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
    auto from = topViewController();
    auto old = std::move(stack_);
    stack_ = std::move(vcs);
    for (auto& c : old) {
        // Old controllers that are also in the new list stay adopted. Every controller in the new
        // list is then adopted.
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) disown(*c);
    }
    for (auto& c : stack_) adopt(*c);
    auto to = topViewController();
    // When the top is unchanged, no views are swapped and only the bar is redrawn.
    if (from == to) {
        updateNavigationBar();
        return;
    }
    replaceTop(from.get(), to, animated);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    bar_->setHidden(hidden);
    placeTopView();
}

void NavigationController::placeTopView() {
    auto top = topViewController();
    if (!isViewLoaded() || !top || !top->isViewLoaded()) return;
    // A hidden or translucent bar puts the top screen at 0. An opaque bar puts it at the bar's
    // bottom edge, 20 + 44 = 64.
    const double y = bar_->isHidden() || bar_->isTranslucent() ? 0 : bar_->frame().maxY();
    Rect frame = top->view()->frame();
    frame.y = y;
    top->view()->setFrame(frame);
}

void NavigationController::updateNavigationBar() {
    auto top = topViewController();
    if (!top) {
        bar_->show(navigationItem(), std::nullopt, std::nullopt, {});
        return;
    }
    std::optional<std::string> back;
    // The back title comes from the screen below: its back item's title, else its non-empty title,
    // else the default. Example: for the stack [List titled "Inbox", Detail], the back button
    // reads "Inbox".
    if (stack_.size() > 1) {
        const auto& prev = *stack_[stack_.size() - 2];
        if (prev.navigationItem().backBarButtonItem()) {
            back = prev.navigationItem().backBarButtonItem()->title();
        } else if (prev.navigationItem().title() && !prev.navigationItem().title()->empty()) {
            back = prev.navigationItem().title();
        } else {
            back = kDefaultBackTitle;
        }
    }
    // A weak capture stops the bar's closure from keeping this controller alive. The cast depends
    // on this object being a NavigationController owned by a shared_ptr.
    std::weak_ptr<ViewController> weak = weak_from_this();
    bar_->show(top->navigationItem(), top->navigationItem().title(), back, [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewControllerAnimated(true);
    });
}

}  // namespace platform::ui
