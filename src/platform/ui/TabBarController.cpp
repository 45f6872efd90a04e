/*
 * Keeps a list of child screens with one selected at a time, and a fixed-height bar along the
 * bottom of the screen with one button per child. setViewControllers and setSelectedIndex take the
 * outgoing child's view off, update selected_, then call showSelected. showSelected puts the
 * selected child's view beneath the bar and marks the button whose tag equals the selected index.
 * The appearance transition runs only while this controller is appearing. The buttons are rebuilt
 * only when the list changes, and each tap calls back into setSelectedIndex with its button's tag.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"

namespace platform::ui {

namespace {
// Used for both the bar's frame and each button's height.
constexpr double kTabBarHeight = 49;
}

TabBarController::TabBarController()
    : tabBar_(std::make_shared<View>(
          Rect{0, screen().size.height - kTabBarHeight, screen().size.width, kTabBarHeight})) {
    tabBar_->setBackgroundColor(Color::white(0.97));
}

TabBarController::~TabBarController() {
    // Pairs with the adopt calls in setViewControllers, for the children still held.
    for (auto& c : tabs_) disown(*c);
}

void TabBarController::loadView() {
    ViewController::loadView();
    // With no background of its own, what shows here is the selected child's view beneath the bar.
    view()->setBackgroundColor(std::nullopt);
    view()->addSubview(tabBar_);
    // showSelected returns early until the view is loaded, so a selection made before loading
    // appears only from here.
    showSelected();
}

ViewController* TabBarController::visibleChild() const {
    auto vc = selectedViewController();
    return vc.get();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[static_cast<std::size_t>(selected_)];
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs) {
    auto from = selectedViewController();
    // Only a loaded child view inside a loaded container can be on screen to remove.
    if (from && isViewLoaded() && from->isViewLoaded()) from->view()->removeFromSuperview();
    for (auto& c : tabs_) disown(*c);
    tabs_ = std::move(vcs);
    for (auto& c : tabs_) adopt(*c);
    // A new list starts at its first tab, or at -1 when empty, which selectedViewController turns
    // into null.
    selected_ = tabs_.empty() ? -1 : 0;
    rebuildTabBar();
    auto to = selectedViewController();
    showSelected();
    // from and to are equal when the same child heads both lists; no transition runs then, and
    // either may be null.
    if (isAppearing() && from != to) transition(from.get(), to.get(), false);
}

void TabBarController::setSelectedIndex(int index) {
    // An index out of range, or the tab already selected, changes nothing.
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selected_) return;
    auto from = selectedViewController();
    if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    selected_ = index;
    showSelected();
    if (isAppearing()) transition(from.get(), selectedViewController().get(), false);
}

void TabBarController::showSelected() {
    if (!isViewLoaded()) return;
    // Index 0 puts the child's view below the tab bar and every other subview.
    if (auto vc = selectedViewController()) view()->insertSubview(vc->view(), 0);
    for (const auto& tab : tabBar_->subviews()) {
        // Tags are the tab indices set in rebuildTabBar, so exactly the selected tab's button is
        // marked.
        if (auto button = std::dynamic_pointer_cast<Button>(tab)) button->setSelected(button->tag() == selected_);
    }
}

void TabBarController::rebuildTabBar() {
    while (!tabBar_->subviews().empty()) tabBar_->subviews().back()->removeFromSuperview();
    if (tabs_.empty()) return;
    // Tabs share the width equally: a 320-wide bar with 4 tabs gives 80 each, button i at x 80*i.
    const double w = tabBar_->frame().width / static_cast<double>(tabs_.size());
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto button = std::make_shared<Button>(Rect{w * static_cast<double>(i), 0, w, kTabBarHeight});
        button->setTitle(tabs_[i]->title());
        button->setTitleColor(Color::gray());
        button->setTitleColor(systemBlue(), ControlState::Selected);
        button->setTag(static_cast<int>(i));
        button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { setSelectedIndex(sender.tag()); });
        tabBar_->addSubview(button);
    }
}

}  // namespace platform::ui
