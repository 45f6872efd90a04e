/*
 * Hosts one device's four tabs under a custom bottom bar, and sets the navigation title and right
 * buttons for the shown tab. viewDidLoad creates the tabs by class name through the controller
 * registry, builds a bar of buttons tagged from kFirstButtonTag, and presses the first one. After
 * that, btnClick keeps the button states, the selected index and the right buttons in step. The
 * car is kept in the shared device record and rewritten from it when the record changes, which
 * also refreshes the title and buttons. Callbacks capture the container weakly, so it must be
 * owned by a shared_ptr.
 */
#include "app/CustomTabBar.h"

#include <array>
#include <string_view>

#include "accounts/HomeVC.h"
#include "devices/DeviceMoveVC.h"
#include "devices/EditMessageViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"
#include "util/XRControl.h"

namespace tracker {

namespace {

using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::ControlState;
using platform::ui::Rect;

// The order matters: tab i matches the button tagged kFirstButtonTag + i and the images "i+1" and
// "i+1-1", and case i of setRightButtons.
constexpr std::array<const char*, 4> kTabClasses{"OtherTrackVC", "HistoryVC", "OrderVC", "MessageVC"};
constexpr int kTabCount = static_cast<int>(kTabClasses.size());
// Room of the navigation and status bars above the container's view.
constexpr double kNavigationArea = 64;

Color green() { return Color::rgb255(100, 189, 6); }

// A missing "RID" preference is not the demo account.
bool isDemoAccount() { return platform::preferences().get("RID") == "9"; }

std::shared_ptr<BarButtonItem> whiteDoneItem(std::string title, BarButtonItem::Action action) {
    auto item = std::make_shared<BarButtonItem>(std::move(title), BarButtonItem::Style::Done, std::move(action));
    item->setTintColor(Color::white());
    return item;
}

// A square button whose only look is its background image.
std::shared_ptr<Button> imageButton(double side, std::string backgroundImage) {
    auto button = std::make_shared<Button>(Rect{0, 0, side, side});
    button->setBackgroundImage(std::move(backgroundImage));
    return button;
}

}  // namespace

// homeOrLogin 2 makes the back button push a new home screen; any other value pops.
CustomTabBar::CustomTabBar(std::shared_ptr<Car> car, std::string userId, std::vector<std::shared_ptr<Car>> homeList,
                           int homeOrLogin)
    : car_(std::move(car)), userID1_(std::move(userId)), homeList_(std::move(homeList)), homeOrlogin_(homeOrLogin) {}

std::shared_ptr<CustomTabBar> CustomTabBar::self() {
    return std::static_pointer_cast<CustomTabBar>(shared_from_this());
}

void CustomTabBar::viewDidLoad() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false);

    auto back = imageButton(25, "返回");
    back->setTitleColor(Color::white());
    std::weak_ptr<CustomTabBar> weak = self();
    back->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->leftClick();
    });
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    view()->setBackgroundColor(Color::white());
    // The record is keyed by the car's sn, which is empty when the field is missing; deviceWatch_
    // keeps the returned watch for as long as the container lives.
    device_ = SharedRecords::device(car_->get(Car::sn).value_or(std::string()));
    device_->hold(*car_);
    deviceWatch_ = device_->watch([weak] {
        if (auto me = weak.lock()) me->deviceMoved();
    });

    showTitle();
    createViewControllers();
    createBtn();
    // Needs createBtn to have run; the simulated press selects tab 0 and sets its right buttons.
    if (auto first = std::dynamic_pointer_cast<platform::ui::Control>(imageView_->viewWithTag(kFirstButtonTag))) {
        btnClick(*first);
    }
}

void CustomTabBar::viewWillAppear(bool animated) {
    TabBarController::viewWillAppear(animated);
    showTitle();
    // The right buttons are set again for the tab already selected, so that they follow the tab on
    // return.
    setRightButtons(kFirstButtonTag + selectedIndex());
}

void CustomTabBar::deviceMoved() {
    // The record's fields are copied into the shared car before the title is read from it.
    device_->writeInto(*car_);
    showTitle();
    // Before load there is no bar to set.
    if (imageView_) setRightButtons(kFirstButtonTag + selectedIndex());
}

void CustomTabBar::showTitle() {
    const auto usertname = car_->get(Car::usertname);
    // The user's own name is shown only for model ZU02REDAR with a non-empty usertname; otherwise
    // tName is shown, or empty when it is missing.
    const bool ownName = car_->get(Car::model) == "ZU02REDAR" && !QNBUTL::isEmptyStr(usertname);
    navigationItem().setTitleView(
        AppHelper::setTitleView(ownName ? *usertname : car_->get(Car::tName).value_or(std::string())));
}

void CustomTabBar::setHidesBottomBarWhenPushed(bool hides) {
    // Before load there is no bar yet.
    if (imageView_) imageView_->setHidden(hides);
    if (lineView_) lineView_->setHidden(hides);
}

void CustomTabBar::createViewControllers() {
    std::vector<std::shared_ptr<platform::ui::ViewController>> tabs;
    // A name the registry does not create is left out, so the tab list can be shorter than the
    // four buttons.
    for (const char* name : kTabClasses) {
        if (auto tab = platform::ui::controllerRegistry().create(name)) tabs.push_back(std::move(tab));
    }
    setViewControllers(std::move(tabs));
}

void CustomTabBar::createBtn() {
    // The system tab bar is hidden; the custom bar replaces it.
    setTabBarHidden(true);
    const double width = view()->frame().width;
    const double height = view()->frame().height;

    // The bar sits at y = height − kBarHeight − 64, with the one-point line just above it across
    // the full screen width.
    imageView_ = std::make_shared<platform::ui::ImageView>(Rect{0, height - kBarHeight - kNavigationArea, width, kBarHeight});
    imageView_->setBackgroundColor(Color::white());
    imageView_->setUserInteractionEnabled(true);
    view()->addSubview(imageView_);

    lineView_ = std::make_shared<platform::ui::View>(
        Rect{0, height - kBarHeight - 1 - kNavigationArea, platform::ui::screen().size.width, 1});
    lineView_->setBackgroundColor(Color::rgb255(229, 229, 229));
    view()->addSubview(lineView_);

    std::weak_ptr<CustomTabBar> weak = self();
    // Equal widths, e.g. a 320-point view gives four 80-point buttons at x 0, 80, 160 and 240.
    const double buttonWidth = width / kTabCount;
    for (int i = 0; i < kTabCount; ++i) {
        auto button = std::make_shared<Button>(Rect{buttonWidth * i, 0, buttonWidth, kBarHeight});
        button->setBackgroundColor(Color::white());
        button->setImage(std::to_string(i + 1));
        button->setImage(std::to_string(i + 1) + "-1", ControlState::Selected);
        button->setTag(kFirstButtonTag + i);
        button->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto me = weak.lock()) me->btnClick(sender);
        });
        imageView_->addSubview(button);
    }
}

void CustomTabBar::btnClick(platform::ui::Control& sender) {
    // The shown tab's button takes no touches, so pressing it again does nothing.
    sender.setSelected(true);
    sender.setBackgroundColor(green());
    sender.setUserInteractionEnabled(false);
    // The tab index comes from the button's tag, so tag kFirstButtonTag + 2 selects tab 2.
    setSelectedIndex(sender.tag() - kFirstButtonTag);
    // Every other Control is enabled again, unselected and turned white; the sender and
    // non-Control subviews are skipped.
    for (const auto& button : imageView_->subviews()) {
        if (button.get() == &sender) continue;
        auto control = std::dynamic_pointer_cast<platform::ui::Control>(button);
        if (!control) continue;
        control->setUserInteractionEnabled(true);
        control->setSelected(false);
        control->setBackgroundColor(Color::white());
    }
    setRightButtons(sender.tag());
}

void CustomTabBar::setRightButtons(int tag) {
    std::weak_ptr<CustomTabBar> weak = self();
    // Both helpers wrap a member action in a weak callback: touchDown for buttons, which pass the
    // control, and pressed for bar items, which pass nothing.
    auto touchDown = [weak](void (CustomTabBar::*action)()) {
        return [weak, action](platform::ui::Control&) {
            if (auto me = weak.lock()) ((*me).*action)();
        };
    };
    auto pressed = [weak](void (CustomTabBar::*action)()) {
        return [weak, action] {
            if (auto me = weak.lock()) ((*me).*action)();
        };
    };

    std::vector<std::shared_ptr<BarButtonItem>> items;
    // Tab 2 and any unknown tag fall to default with no items, which clears the right buttons.
    switch (tag - kFirstButtonTag) {
        case 0: {
            auto move = imageButton(25, "设备转移");
            move->addTarget(ControlEvent::TouchDown, touchDown(&CustomTabBar::intentToMove));
            items.push_back(std::make_shared<BarButtonItem>(move));
            break;
        }
        case 1: {
            auto again = imageButton(24, "重新选.png");
            again->addTarget(ControlEvent::TouchDown, touchDown(&CustomTabBar::getPlaybackTime));
            items.push_back(std::make_shared<BarButtonItem>(again));
            break;
        }
        case 3: {
            items.push_back(whiteDoneItem("编辑", pressed(&CustomTabBar::editDeviceMessage)));
            const auto sim = car_->get(Car::sim);
            // IoT cards ("106...") are woken by SMS and never dialled.
            if (!QNBUTL::isEmptyStr(sim) && !sim->starts_with("106")) {
                items.push_back(whiteDoneItem("拨打", pressed(&CustomTabBar::callPhone)));
            }
            break;
        }
        default:
            break;
    }
    navigationItem().setRightBarButtonItems(std::move(items));
}

void CustomTabBar::leftClick() {
    auto nav = navigationController();
    if (!nav) return;
    // Origin 2 builds a new HomeVC with the kept user id and list and pushes it, instead of
    // popping.
    if (homeOrlogin_ == 2) {
        auto home = std::make_shared<HomeVC>();
        home->setUserid(userID1_);
        home->setHomeList(homeList_);
        nav->pushViewController(home, true);
    } else {
        nav->popViewControllerAnimated(true);
    }
}

void CustomTabBar::intentToMove() {
    auto nav = navigationController();
    if (!nav) return;
    auto move = std::make_shared<DeviceMoveVC>();
    move->setCar(car_);
    nav->pushViewController(move, true);
}

// Choosing a playback time again is only announced as "novbtn"; the container calls no tab
// directly.
void CustomTabBar::getPlaybackTime() { platform::notificationCenter().post("novbtn"); }

void CustomTabBar::editDeviceMessage() {
    // The demo account is refused with a banner before any screen is pushed.
    if (isDemoAccount()) {
        platform::ui::Banner::showError("体验账户不能编辑设备");
        return;
    }
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<EditMessageViewController>(car_), true);
}

void CustomTabBar::callPhone() {
    if (isDemoAccount()) {
        platform::ui::Banner::showError("体验账户不能拨打设备电话");
        return;
    }
    // Dials the car's sim field from the container's view.
    XRControl::dial(view(), car_->get(Car::sim).value_or(std::string()));
}

}  // namespace tracker
