#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// The one stack of screens. Its view holds the top screen's view and the navigation bar.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // Returns the popped controller; the root is never popped.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Returns the popped controllers; nothing when vc is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top controller, or what is presented over it.
    std::shared_ptr<ViewController> visibleViewController() const;

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return bar_->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void loadView() override;
    // Redraws the bar from the top item; the back button pops.
    void updateNavigationBar();

protected:
    ViewController* visibleChild() const override;

private:
    // The top screen starts at the top of the stack's view, or below the bar while an opaque bar
    // is shown, as the phone places it. Its size stays: screens lay out for the whole screen.
    void placeTopView();
    void replaceTop(ViewController* from, const std::shared_ptr<ViewController>& to, bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
};

}  // namespace platform::ui
