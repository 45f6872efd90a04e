/*
 * Builds the five-row form whose success shows a banner, marks the user as logged in, stores the
 * name and password, and pops back to the root screen.
 */
#include "accounts/RegistrationVC.h"

#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"

namespace tracker {

// The fifth name adds the e-mail row; the flags give a grouped table on the main screen's bounds,
// no wait indicator, and the move up on short screens.
RegistrationVC::RegistrationVC()
    : RegisterVC(Form{{"账号名称：", "账号密码：", "确认密码：", "联系电话：", "电子邮箱："},
                      platform::ui::TableViewStyle::Grouped,
                      true,
                      platform::ui::Color::rgb255(125, 187, 26),
                      false,
                      true}) {}

void RegistrationVC::registered(const std::string& name, const std::string& password) {
    platform::ui::Banner::showInfo("用户注册成功！");
    // Written before the pop, so the root screen already sees the login flag when it returns.
    platform::writePreference("Login", "YES");
    saveUserName(name, password);
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace tracker
