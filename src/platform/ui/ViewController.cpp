/*
 * Implements screens: loading the view on first use, title updates, finding the enclosing
 * navigation or tab container through parent pointers, modal presentation, and appearance calls.
 * Appearance comes in two phases: begin sends will-appear or will-disappear, end sends the
 * matching did-, and endPending_ lets each end follow one begin. Both phases pass on to the
 * visible child, so containers forward them down. A presenter owns its presented screen; the
 * presented one points back by a raw pointer that the presenter's destructor clears.
 */
#include "platform/ui/ViewController.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerToolbar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

ViewController::ViewController() {
    navigationItem_.setChangeHandler([this] { navigationItemDidChange(); });
}

ViewController::~ViewController() {
    if (presented_) presented_->presenting_ = nullptr;
}

const std::shared_ptr<View>& ViewController::view() {
    // loading_ stops re-entry: a loadView or viewDidLoad that reads view() gets the current view
    // instead of loading again.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // A loadView override that sets no view still gets a plain screen-sized one, so view() is
        // not null after loading.
        if (!view_) setView(std::make_shared<View>(screen().bounds()));
        viewDidLoad();
        loading_ = false;
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view's link is cleared only if it points here, so a view taken by another screen
    // keeps that screen's link.
    if (view_ && view_->viewController().get() == this) view_->ownExtras().viewController.reset();
    view_ = std::move(view);
    if (view_) view_->ownExtras().viewController = weak_from_this();
}

void ViewController::loadView() {
    setView(std::make_shared<View>(screen().bounds()));
    view_->setBackgroundColor(Color::white());
}

void ViewController::setTitle(std::optional<std::string> t) {
    title_ = viewText(std::move(t));
    navigationItem_.setTitle(title_);
}

void ViewController::navigationItemDidChange() {
    if (auto* nav = dynamic_cast<NavigationController*>(parent_)) {
        // Only the stack's top screen drives the bar; item changes on a lower screen do not update
        // it here.
        if (nav->topViewController().get() == this) nav->updateNavigationBar();
    }
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) {
            return std::static_pointer_cast<NavigationController>(nav->weak_from_this().lock());
        }
    }
    // A presented screen answers with its presenter's stack.
    return presenting_ ? presenting_->navigationController() : nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p)) {
            return std::static_pointer_cast<TabBarController>(tabs->weak_from_this().lock());
        }
    }
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
    // Ignored for a null vc, when this already presents one, or when vc is presented elsewhere.
    if (!vc || presented_ || vc->presenting_) return;
    presented_ = std::move(vc);
    presented_->presenting_ = this;
    // Off screen, the link is kept but no view is added and no appearance calls go out; completion
    // runs at once either way.
    if (appearing_) {
        if (auto window = keyWindow()) window->addSubview(presented_->view());
        transition(this, presented_.get(), animated);
    }
    if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    if (!presented_) {
        if (presenting_) presenting_->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    // Dismiss from the top of a chain of presented screens down.
    if (presented_->presented_) presented_->dismissViewControllerAnimated(animated);
    auto gone = std::move(presented_);
    presented_.reset();
    gone->presenting_ = nullptr;
    // Only a screen that was appearing gets disappear calls, and this screen then gets appear
    // calls.
    if (gone->appearing_) transition(gone.get(), this, animated);
    // The check keeps dismissal from loading a view that was never made.
    if (gone->isViewLoaded()) gone->view()->removeFromSuperview();
    if (completion) completion();
}

std::string ViewController::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    // A repeated call in the same direction is ignored, so will-appear is not sent twice.
    if (appearing_ == appearing) return;
    appearing_ = appearing;
    endPending_ = true;
    view();
    if (appearing) {
        viewWillAppear(animated);
    } else {
        // Keyboard and pickers go down before viewWillDisappear runs.
        putDownInputViews();
        viewWillDisappear(animated);
    }
    if (auto* child = visibleChild()) child->beginAppearance(appearing, animated);
}

void ViewController::putDownInputViews() {
    // As the user's cancel would: a field that refuses to end editing goes all the same.
    view_->endEditing(true);
    PickerToolbar::dismissFor(*this);
}

void ViewController::endAppearance(bool appearing, bool animated) {
    // begin(true), begin(false), end(true) sends no did-call: the direction no longer matches.
    if (!endPending_ || appearing_ != appearing) return;
    endPending_ = false;
    if (appearing) {
        viewDidAppear(animated);
    } else {
        viewDidDisappear(animated);
    }
    if (auto* child = visibleChild()) child->endAppearance(appearing, animated);
}

void transition(ViewController* from, ViewController* to, bool animated) {
    if (from == to) return;
    // Both begins run before both ends, so each screen's will- call precedes either did- call.
    if (from) from->beginAppearance(false, animated);
    if (to) to->beginAppearance(true, animated);
    if (from) from->endAppearance(false, animated);
    if (to) to->endAppearance(true, animated);
}

}  // namespace platform::ui
