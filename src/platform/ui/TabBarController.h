#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// Tabs of screens. Its view holds the selected screen's view, then the tab bar (one button per
// tab, titled by the tab's title), then whatever a subclass adds.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    int selectedIndex() const { return selected_; }
    // Selecting another tab sends the appearance calls while on screen.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;

    const std::shared_ptr<View>& tabBar() const { return tabBar_; }
    bool isTabBarHidden() const { return tabBar_->isHidden(); }
    void setTabBarHidden(bool h) { tabBar_->setHidden(h); }

    void loadView() override;

protected:
    ViewController* visibleChild() const override;

private:
    void rebuildTabBar();
    void showSelected();

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = -1;
    std::shared_ptr<View> tabBar_;
};

}  // namespace platform::ui
