#include "replay/HistoryVC.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace tracker {

HistoryVC::HistoryVC()
    : ReplayScreen(Twin{"history_choose.png", "选择回放的日期不能超过几天", "前天回放", true}) {}

void HistoryVC::takeDevice() {
    std::weak_ptr<HistoryVC> weak = weakSelf<HistoryVC>();
    novbtn_ = platform::notificationCenter().observe("novbtn", [weak](const platform::Notification&) {
        if (auto me = weak.lock()) me->notice();
    });
    if (!tabBarController()) return;
    handOver_ = ContainerHandOver::of(*this);
    if (handOver_.car) setCar(handOver_.car);
    setTitle("历史回放");
    setBoundsFlag(1);
}

void HistoryVC::notice() {
    // The notification names no container: only the shown replay tab of the container on top answers.
    if (isShownTabOfTopContainer()) getPlaybackTime();
}

bool HistoryVC::isShownTabOfTopContainer() const {
    auto container = tabBarController();
    if (!container || container->selectedViewController().get() != this) return false;
    auto nav = container->navigationController();
    return !nav || nav->topViewController() == container;
}

}  // namespace tracker
