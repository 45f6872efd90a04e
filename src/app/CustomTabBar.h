#pragma once

#include <memory>
#include <string>
#include <vector>

#include "navigation/ContainerHandOver.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabBarController.h"
#include "platform/core/Observation.h"
#include "service/records/Car.h"
#include "shared/DeviceRecord.h"

namespace tracker {

// The per-device tab container: tracking, replay, settings and device tabs for one device, under
// one navigation bar, switched by a bar of four image buttons of its own (tags 110 to 113).
class CustomTabBar : public platform::ui::TabBarController, public DeviceContainer {
public:
    static constexpr int kFirstButtonTag = 110;
    static constexpr double kBarHeight = 49;

    // homeOrLogin: 1 opened from a list, 2 opened straight after login.
    CustomTabBar(std::shared_ptr<Car> car, std::string userId, std::vector<std::shared_ptr<Car>> homeList,
                 int homeOrLogin);

    const std::shared_ptr<Car>& car() const { return car_; }
    const std::string& userID1() const { return userID1_; }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    int homeOrlogin() const { return homeOrlogin_; }
    ContainerHandOver handOver() const override { return {car_, homeList_, userID1_, homeOrlogin_}; }
    // The own bar and the line above it.
    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::ui::View>& lineView() const { return lineView_; }

    void viewDidLoad() override;
    // The title and right buttons again, from the device record as it is now.
    void viewWillAppear(bool animated) override;
    // Hides or shows the own bar and its line only.
    void setHidesBottomBarWhenPushed(bool hides) override;

    void createViewControllers();
    void createBtn();
    // A bar button was pressed: its tab is shown and the navigation bar gets the tab's buttons.
    void btnClick(platform::ui::Control& sender);
    // Back: a new device list after login, else the screen before.
    void leftClick();

    void intentToMove();
    // Asks the replay tab to offer the choice of the period again.
    void getPlaybackTime();
    void editDeviceMessage();
    void callPhone();

private:
    void showTitle();
    void deviceMoved();
    void setRightButtons(int tag);
    std::shared_ptr<CustomTabBar> self();

    std::shared_ptr<Car> car_;
    std::string userID1_;
    std::vector<std::shared_ptr<Car>> homeList_;
    int homeOrlogin_;
    std::shared_ptr<platform::ui::ImageView> imageView_;
    std::shared_ptr<platform::ui::View> lineView_;
    // The device as every screen of it has it: its name is the title, its number decides the call
    // button, whenever a screen changes them.
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    // One hidden dialler for every call press.
};

}  // namespace tracker
