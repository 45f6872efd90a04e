#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace platform::ui {

class NavigationController;
class TabBarController;

// A screen. Made with std::make_shared. Its view is loaded on first access: loadView() then
// viewDidLoad(), exactly once. The appearance calls arrive in the order the phone sends them
// when the screen is pushed, popped, presented or its tab is selected, and only while its
// container is on screen. A screen that stops being shown puts down its keyboard and the
// pickers it showed before it is told it will disappear.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    virtual ~ViewController();

    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view learns that this screen owns it (and a replaced view forgets it).
    void setView(std::shared_ptr<View> view);

    // Makes the view; the default is a plain view of the screen's size with a white background.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // A touch on the background of the screen (the driver's "tap background").
    virtual void touchesBegan() {}

    // Setting the title also sets the navigation item's title.
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> t);
    NavigationItem& navigationItem() { return navigationItem_; }
    const NavigationItem& navigationItem() const { return navigationItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    virtual void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }

    // The nearest containers above this controller.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    ViewController* parentViewController() const { return parent_; }

    // Modal presentation over this controller. The presented view goes into the window.
    void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presented, or, if it was presented itself, dismisses it.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    // This controller as one of its interfaces (a delegate or data source), for views that hold
    // it weakly: field->setDelegate(weakSelf<TextFieldDelegate>()).
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

    // The class name without namespaces ("LogonVC"), for reading the navigation stack.
    std::string className() const;
    // True between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return appearing_; }

    // Appearance delivery, used by containers and the window. Each call also reaches the
    // visible child of a container.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);

protected:
    // The child that is on screen inside this container (top of a stack, selected tab).
    virtual ViewController* visibleChild() const { return nullptr; }
    virtual void navigationItemDidChange();
    void putDownInputViews();
    void adopt(ViewController& child) { child.parent_ = this; }
    static void disown(ViewController& child) { child.parent_ = nullptr; }

private:
    std::shared_ptr<View> view_;
    std::optional<std::string> title_;
    NavigationItem navigationItem_;
    bool hidesBottomBarWhenPushed_ = false;
    ViewController* parent_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    bool appearing_ = false;
    bool endPending_ = false;
    bool loading_ = false;
};

// Sends the calls of one screen replacing another: from's will-disappear, to's will-appear,
// from's did-disappear, to's did-appear. Either may be null.
void transition(ViewController* from, ViewController* to, bool animated);

}  // namespace platform::ui
