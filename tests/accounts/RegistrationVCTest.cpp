/*
 * Drives the registration form through the fixture's UI driver and scripted HTTP service, and
 * checks three things: the order of its validation, the SOAP add requests it sends, and what it
 * stores on success. Each test opens a form for one method name and fills rows by their
 * placeholder text. It then taps the next-step button, answers pending requests and runs the loop
 * so the replies reach the form. The tests compare banners, preferences, the stored password and
 * the recorded requests.
 */
#include "accounts/RegistrationVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Hud.h"
#include "platform/ui/Screen.h"
#include "RegisterVCFixture.h"
#include "shared/StoredLogin.h"
#include "util/SystemUtil.h"

namespace tracker {
namespace {

// Placeholder text of the email row, used as the key that finds that field in fill and field.
const std::string kEmail = "请输入电子邮件，用于接收平台信息";

class RegistrationVCTest : public RegisterVCFixture {
protected:
    // The method name chooses which SOAP operation the form calls, AddUser or AddUserDL; the form
    // is shown through the fixture's open.
    std::shared_ptr<RegistrationVC> openForm(const std::string& method) {
        auto form = std::make_shared<RegistrationVC>();
        form->setMethodName(method);
        return open(form);
    }

    // Fills name, password, its repeat and phone; later tests expect "abc12" as the stored
    // password and as the MD5 input.
    void fillFour(const std::string& name = "mail1") {
        fill({{"字母、数字或汉字组成,长度2~16", name},
              {"由5~20个字母、数字组成", "abc12"},
              {"重新输入密码", "abc12"},
              {"请输入任意手机或者座机号码", "0574-83033377"}});
    }
};

TEST_F(RegistrationVCTest, EmailChecksFollowTheOthers) {
    auto form = openForm("AddUser");
    EXPECT_TRUE(driver.findByText("新用户注册"));
    EXPECT_EQ(form->registerTView()->style(), platform::ui::TableViewStyle::Grouped);
    fillFour();

    // Never touched: no value, which fails the pattern rather than the emptiness check.
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_EQ(bannerText(), "您输入的邮箱地址有误，请重新输入");
    fill({{kEmail, "name@host"}});
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_EQ(bannerText(), "您输入的邮箱地址有误，请重新输入");
    // Setting and then typing an empty string gives the field an empty value, so this tap reaches
    // the emptiness check instead of the pattern check.
    rowField(*form, 4)->setText("");
    ASSERT_TRUE(driver.typeText(rowField(*form, 4), ""));
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_EQ(bannerText(), "邮箱地址不能为空！");
    // None of the three refused taps reached the service.
    EXPECT_TRUE(http->requests().empty());
}

// No wait indicator covers this form: a second tap waits for the first add's answer, so the
// service gets the adds of one account in the order of the taps, and the first one taken is the
// account. Each is told.
TEST_F(RegistrationVCTest, ASecondTapWaitsForTheFirstAddOfTheAccount) {
    openForm("AddUser");
    fillFour();
    fill({{kEmail, "name@host.cn"}});
    ASSERT_TRUE(driver.tapText("下一步"));
    // Running the loop sends the first add before the second tap.
    loop->runUntilIdle();
    ASSERT_TRUE(driver.tapText("下一步"));
    loop->runUntilIdle();
    const auto adds = [this] {
        return std::count_if(http->requests().begin(), http->requests().end(), [](const auto& request) {
            return request.body.find("<AddUser ") != std::string::npos;
        });
    };
    // The second tap is held back, so only one AddUser body has been recorded.
    ASSERT_EQ(adds(), 1) << "the second add waits";
    const auto answer = [this](const char* result) {
        return http->answerPending("127.0.0.1", {200, "text/xml", soapAnswer("AddUser", std::string("<Login><Result>") +
                                                                                       result + "</Result></Login>")});
    };
    ASSERT_TRUE(answer("True"));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "用户注册成功！");
    // Once the first add is answered, the held second add goes out.
    ASSERT_EQ(adds(), 2);
    ASSERT_TRUE(answer("False"));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "用户注册失败！");
    // The failing second answer leaves the password stored by the successful first one.
    EXPECT_EQ(StoredLogin::password(), "abc12");
}

TEST_F(RegistrationVCTest, SubAccountSendsEmailAndParentWithoutAWaitIndicator) {
    prefs->set("UserID", "31");
    openForm("AddUserDL");
    fillFour();
    fill({{kEmail, "name@host.cn"}});
    ASSERT_TRUE(driver.tapText("下一步"));
    // The sub-account add shows no wait indicator while it is outstanding.
    EXPECT_TRUE(platform::ui::Hud::visible().empty());
    ASSERT_EQ(http->requests().size(), 1u);
    // The password travels as its MD5 hash, never as typed.
    const std::string md5 = SystemUtil::md5("abc12");
    const SoapParams params{{"username", "mail1"},   {"password", md5},      {"email", "name@host.cn"},
                            {"tel", "0574-83033377"}, {"domain", "tracker"}, {"ip", "192.0.2.7"},
                            {"parent", "31"},
                            {"jm", SystemUtil::sha1("mail1&" + md5 + "&name@host.cn&0574-83033377&tracker&192.0.2.7&31&" +
                                                    kWebKey)}};
    // The parameters must follow the opening AddUserDL element directly and in exactly this order.
    EXPECT_NE(http->lastRequest().body.find("<AddUserDL xmlns=\"http://tempuri.org/\">" +
                                            ASIServiceArgs::paramsFormatString(params)),
              std::string::npos)
        << http->lastRequest().body;
}

TEST_F(RegistrationVCTest, SuccessStoresTheSentLoginAndAsksForAutomaticLogin) {
    auto form = openForm("AddUser");
    fillFour("first1");
    fill({{kEmail, "a@b.cn"}});
    ASSERT_TRUE(driver.tapText("下一步"));
    // An edit while the answer is outstanding does not change what is remembered.
    rowField(*form, 0)->setText("second2");
    ASSERT_TRUE(driver.typeText(rowField(*form, 0), "second2"));
    ASSERT_TRUE(http->answerPending("127.0.0.1", {200, "text/xml",
                                                  soapAnswer("AddUser", "<Login><Result>True</Result></Login>")}));
    loop->runUntilIdle();

    EXPECT_EQ(bannerText(), "用户注册成功！");
    // Success sets Login to YES and keeps the name that was sent, not the edited one.
    EXPECT_EQ(prefs->get("Login"), "YES");
    EXPECT_EQ(prefs->get("UserName"), "first1");
    EXPECT_EQ(StoredLogin::password(), "abc12");
    // The form is popped, leaving only the controller beneath it.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(http->requests().size(), 1u);  // no activity note
}

TEST_F(RegistrationVCTest, ShortScreenMovesTheFormUpWhileEditing) {
    platform::ui::installScreen(platform::ui::Screen{{320, 480}});
    auto form = openForm("AddUser");
    ASSERT_TRUE(driver.tap(field("字母、数字或汉字组成,长度2~16")));
    // On a 320 by 480 screen, editing the first field moves the main view up by 50 points.
    EXPECT_EQ(form->mainView()->frame().y, -50);
    auto email = field(kEmail);
    ASSERT_TRUE(driver.tap(email));
    ASSERT_TRUE(driver.pressReturn(email));
    // Return on the email field puts the view back at the origin and ends editing.
    EXPECT_EQ(form->mainView()->frame(), (platform::ui::Rect{0, 0, 320, 480}));
    EXPECT_EQ(platform::ui::firstResponder(), nullptr);
    // Restores the default screen so later tests are not laid out for the short one.
    platform::ui::installScreen(platform::ui::Screen{});
}

}  // namespace
}  // namespace tracker
