/*
 * Builds the about screen with every size a fraction of the screen: a plain background, a rounded
 * logo, a version picture, a logout button and, only for the roles in mayAddAccounts, a button for
 * a new sub-account. Both buttons share one action, getLogout, which picks its step by the
 * sender's tag. The handlers hold the controller weakly, so a tap after it is gone does nothing.
 */
#include "accounts/AboutVC.h"

#include <array>
#include <memory>
#include <string>

#include "accounts/RegisterVC.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "util/AppHelper.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// Roles whose accounts may create sub-accounts.
bool mayAddAccounts(const std::optional<std::string>& rid) {
    static constexpr std::array<const char*, 4> roles{"1", "4", "5", "7"};
    for (const char* role : roles) {
        // Comparing the optional with a C string is false when it is empty, so a missing "RID"
        // preference gives no sub-account button.
        if (rid == role) return true;
    }
    return false;
}

}  // namespace

void AboutVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("更多信息"));

    const double w = platform::ui::screen().size.width;
    const double h = platform::ui::screen().size.height;
    // Sizes are fractions of the screen, every element centred.
    auto centred = [w](double top, double width, double height) { return Rect{(w - width) / 2, top, width, height}; };

    auto background = std::make_shared<platform::ui::ImageView>(Rect{0, 0, w, h});
    background->setBackgroundColor(platform::ui::Color::rgb255(243, 245, 241));
    view()->addSubview(background);

    // On a 320 by 480 screen the logo sits 60 down, 111 wide and 124 tall, at x = (320 - 111) / 2
    // = 104.5.
    auto logo = std::make_shared<platform::ui::ImageView>(centred(h * 60 / 480, w * 111 / 320, w * 124 / 320),
                                                          "logo展示.png");
    logo->setCornerRadius(5);
    logo->setClipsToBounds(true);
    view()->addSubview(logo);

    view()->addSubview(std::make_shared<platform::ui::ImageView>(centred(h * 200 / 480, w * 200 / 320, w * 50 / 320),
                                                                 "软件版本.png"));

    // shared_from_this needs the controller to be owned by a shared_ptr before viewDidLoad runs.
    std::weak_ptr<AboutVC> weak = std::static_pointer_cast<AboutVC>(shared_from_this());
    auto addButton = [&](int tag, double top, const char* image) {
        auto button = std::make_shared<platform::ui::Button>(centred(top, w * 240 / 320, w * 45 / 320));
        button->setBackgroundImage(image);
        button->setTag(tag);
        // The handler copies only the weak pointer, so the button never keeps its controller
        // alive.
        button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto me = weak.lock()) me->getLogout(sender);
        });
        view()->addSubview(button);
    };
    addButton(kLogoutTag, h * 265 / 480, "注销账户.png");
    // On a 480-tall screen the two buttons start at 265 and 320 and are 45 tall, leaving a gap of
    // 10.
    if (mayAddAccounts(platform::preferences().get("RID"))) addButton(kAddAccountTag, h * 320 / 480, "新增账户.png");
}

void AboutVC::getLogout(platform::ui::Control& sender) {
    auto nav = navigationController();
    // Without a navigation controller neither button does anything.
    if (!nav) return;
    if (sender.tag() == kLogoutTag) {
        // The login screen decides itself what it fills in; nothing stored changes here.
        nav->popToRootViewControllerAnimated(true);
    } else if (sender.tag() == kAddAccountTag) {
        // The same registration form serves sub-accounts by being given the "AddUserDL" method
        // name before it is pushed.
        auto form = std::make_shared<RegisterVC>();
        form->setMethodName("AddUserDL");
        nav->pushViewController(form, true);
    }
}

}  // namespace tracker
