/*
 * Tests the login screen on its own: field checks before anything is sent, what a good login
 * stores, what a failed login leaves behind, refilling the form when the screen reappears,
 * automatic login, layout per screen height, the remember toggle and the register button. Tests
 * script answers by request name before calling logIn, then run the loop until the exchange is
 * done. Stored state is read back from the in-memory preferences and from StoredLogin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "accounts/RegisterVC.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/ImageView.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "shared/StoredLogin.h"
#include "util/SystemUtil.h"
#include "LogonVCTestFixture.h"

namespace tracker::testing {
namespace {

using platform::net::FailureKind;

class LogonVCTest : public LogonVCTestFixture {};

// Typed name and password with the banner expected for them.
struct FieldCase {
    const char* name;
    const char* password;
    const char* banner;
};

TEST_F(LogonVCTest, AnEmptyFieldIsRefusedBeforeAnythingIsSentYetCheckIsSet) {
    // When both fields are empty, the name's banner wins.
    const FieldCase cases[] = {
        {"", "", "请输入您的账号"},
        {"", "secret1", "请输入您的账号"},
        {"demo", "", "请输入您的密码"},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        // Check is removed before each case, yet the end of the case expects "check". So tapping
        // login sets it even when a field is refused.
        prefs->remove("Check");
        // Lets the previous case's banner time out so bannerText reads only this case's banner.
        loop->advance(platform::ui::Banner::kShowTime);
        logIn(c.name, c.password);
        loop->runUntilIdle();
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_FALSE(hudShown());
        EXPECT_TRUE(http->requests().empty());
        EXPECT_EQ(prefs->get("Check"), "check");
    }
}

// Two spaces count as a name: the login request is sent, so the name is not trimmed before the
// empty check.
TEST_F(LogonVCTest, ANameOfSpacesIsNotEmpty) {
    show();
    logIn("  ", "secret1");
    // Counted right after the tap, without running the loop, so the request is recorded when it is
    // sent.
    ASSERT_EQ(http->requestsTo("userLogin").size(), 1u);
}

TEST_F(LogonVCTest, ASuccessfulLoginStoresTheAccountAndAsksForTheFirstPage) {
    // Collects every log line written during the test. The loop at the end uses it to prove that
    // neither the password nor its digest is logged.
    platform::LogCapture log;
    show();
    http->respondTo("userLogin", xml(gps("1", loginItem("77"))));
    // A non-ASCII password also checks that the digest in the query matches SystemUtil::md5 on the
    // same text.
    logIn("demo", "pässword1");
    // The indicator is up as soon as the button is tapped, before any answer.
    EXPECT_TRUE(hudShown());
    loop->runUntilIdle();

    const auto login = http->requestsTo("userLogin");
    ASSERT_EQ(login.size(), 1u);
    const std::string digest = SystemUtil::md5("pässword1");
    // Parameters come in name order. The password is sent only as its md5 digest, and domain comes
    // from the login_domain setting the fixture installs.
    EXPECT_EQ(login[0].query, "domain=demo-domain&password=" + digest + "&username=demo");

    // These values come from loginItem: vid 77, rid 9, permision 2.
    EXPECT_EQ(prefs->get("UserID"), "77");
    EXPECT_EQ(prefs->get("UserName"), "demo");
    EXPECT_EQ(prefs->get("RID"), "9");
    EXPECT_EQ(prefs->get("Permision"), "2");
    // The password is kept in the keychain only, as typed.
    EXPECT_EQ(prefs->get("PasswordMD5"), std::nullopt);
    EXPECT_EQ(StoredLogin::password(), "pässword1");

    const auto list = http->requestsTo("selTerList");
    ASSERT_EQ(list.size(), 1u);
    // The first page (page 0, 20 rows, ordered by tname) is requested for vid 77. Its jm is
    // computed by GpsApiClient over the user id.
    EXPECT_EQ(list[0].query, "count=20&jm=" + GpsApiClient::jmWithFields({"77"}) +
                                 "&order=tname%20asc&page=0&search=&vid=77");
    // No list answer is scripted, so the request stays pending and the indicator with it. The
    // fixture's destructor later fails it.
    EXPECT_TRUE(hudShown()) << "the indicator stays up for the list";

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("pässword1"), std::string::npos) << line;
        EXPECT_EQ(line.find(digest), std::string::npos) << line;
    }
}

// Each login answer replaces RID and Permision. An element missing from the answer removes the
// stored value instead of leaving the seeded 9 and 2.
TEST_F(LogonVCTest, ARoleTheAnswerDoesNotCarryIsNotKeptFromAnEarlierAccount) {
    struct Case {
        const char* item;
        std::optional<std::string> rid;
        std::optional<std::string> permision;
    };
    const Case cases[] = {
        {"<item><vid>78</vid></item>", std::nullopt, std::nullopt},
        {"<item><vid>78</vid><rid>1</rid></item>", "1", std::nullopt},
        {"<item><vid>78</vid><permision>3</permision></item>", std::nullopt, "3"},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Seeds the earlier account's values again for every case.
        prefs->set("RID", "9");
        prefs->set("Permision", "2");
        http->respondTo("userLogin", xml(gps("1", c.item)));
        // The list fails, so the loading overlay goes and the login screen stays for the next case.
        http->respondTo("selTerList", support::Answer::failing(FailureKind::ConnectFailed));
        logIn("demo", "secret1");
        loop->runUntilIdle();
        // ASSERT because the role checks only mean something once this login was stored.
        ASSERT_EQ(prefs->get("UserID"), "78");
        EXPECT_EQ(prefs->get("RID"), c.rid);
        EXPECT_EQ(prefs->get("Permision"), c.permision);
    }
}

struct FailedLogin {
    const char* what;
    support::Answer answer;
    const char* banner;
};

// Only result 0 gets the wrong-password banner. Every other failure, including success without an
// item or without a vid, gets the generic banner.
TEST_F(LogonVCTest, AFailedLoginShowsItsBannerRemovesTheIndicatorAndStoresNothing) {
    const FailedLogin cases[] = {
        {"wrong password", xml(gps("0")), "用户名或密码错误！"},
        {"unknown result", xml(gps("500")), "加载失败，网络通讯异常"},
        {"no result", xml("<GPS><item><vid>77</vid></item></GPS>"), "加载失败，网络通讯异常"},
        {"no GPS root", support::Answer(200, "text/html", "<html><body>busy</body></html>"), "加载失败，网络通讯异常"},
        {"success without an item", xml(gps("1")), "加载失败，网络通讯异常"},
        {"success without a user id", xml(gps("1", "<item><rid>1</rid></item>")), "加载失败，网络通讯异常"},
        {"transport failure", support::Answer::failing(FailureKind::ConnectFailed), "加载失败，网络通讯异常"},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears requests so the selTerList check sees only this case.
        http->clearRequests();
        // Expires the previous case's banner before logging in.
        loop->advance(platform::ui::Banner::kShowTime);
        http->respondTo("userLogin", c.answer);
        logIn("demo", "secret1");
        loop->runUntilIdle();
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_FALSE(hudShown());
        EXPECT_TRUE(http->requestsTo("selTerList").empty());
        EXPECT_EQ(prefs->get("UserID"), std::nullopt);
        EXPECT_EQ(prefs->get("UserName"), std::nullopt);
        EXPECT_EQ(StoredLogin::password(), std::nullopt);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

// A saved login does not fill the form on first show. The form is touched only when the screen
// appears again, and what happens then depends on Check.
TEST_F(LogonVCTest, TheFormIsRefilledOnlyOnceALoginWasTried) {
    StoredLogin::save("demo", "secret1");
    show();
    EXPECT_EQ(logon->userNameTF()->text(), "");
    EXPECT_EQ(logon->passwordTF()->text(), "");

    // Without "Check" the password is cleared and the name stays as typed.
    logon->userNameTF()->setText("typed");
    logon->passwordTF()->setText("typed-pw");
    // Pushing and popping another controller makes the login screen appear again without a login.
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(logon->userNameTF()->text(), "typed");
    EXPECT_EQ(logon->passwordTF()->text(), "");

    prefs->set("Check", "check");
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(logon->userNameTF()->text(), "demo");
    EXPECT_EQ(logon->passwordTF()->text(), "secret1");
    EXPECT_TRUE(http->requests().empty()) << "a refill alone sends nothing";
}

// Back on the login screen nobody is signed in: a change made there (a registration) is no
// account's, though accounts signed in before made changes.
TEST_F(LogonVCTest, AChangeMadeOnTheLoginScreenBelongsToNoAccount) {
    // The ledger is global, so it is reset before and after. Changes opened while "demo" was
    // signed in get a "[demo]" prefix. After show() nobody is signed in, so the registration's
    // description stays bare.
    ChangeLedger::reset();
    {
        ChangeLedger::signedIn("demo");
        const auto demo = ChangeLedger::open("upBtnWL 2", "宝马X5: fence alarm off");
        ChangeLedger::signedIn("demo_fleet");
        const auto fleet = ChangeLedger::open("upBtnWL 9", "货车: fence alarm off");
        show();
        const auto registration = ChangeLedger::open("account newuser2 AddUser", "account newuser2: new account");
        EXPECT_EQ(ChangeLedger::pending().front().description, "[demo] 宝马X5: fence alarm off");
        EXPECT_EQ(ChangeLedger::pending().back().description, "account newuser2: new account");
    }
    ChangeLedger::reset();
}

// With Login set to YES, show() logs in with the stored account right away and removes the flag,
// so a later appearance does not repeat it. The stored name also fills the name field.
TEST_F(LogonVCTest, LoginYesLogsInOnceWithTheStoredAccount) {
    StoredLogin::save("newcomer", "secret1");
    prefs->set("Login", "YES");
    show();
    const auto login = http->requestsTo("userLogin");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_NE(login[0].query.find("username=newcomer"), std::string::npos);
    EXPECT_NE(login[0].query.find("password=" + SystemUtil::md5("secret1")), std::string::npos);
    EXPECT_EQ(prefs->get("Login"), std::nullopt);
    EXPECT_EQ(logon->userNameTF()->text(), "newcomer");
}

// Screen height with the expected form top and background image.
struct LayoutCase {
    double height;
    double top;
    const char* background;
};

TEST_F(LogonVCTest, TheFormStartsLowerOnTheShortScreen) {
    // 568 gives top 227.2 and i5LogTest.png; 480 gives top 168 and i4Log.png. The two field rows
    // sit 60 apart, the login button sits at top+130 and the register button at top+190.
    const LayoutCase cases[] = {{568, 568 * 0.4, "i5LogTest.png"}, {480, 480 * 0.35, "i4Log.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // The layout is read straight after construction without show(), so the screen must be
        // installed first. The fixture's destructor installs a default Screen again.
        platform::ui::installScreen(platform::ui::Screen{{320, c.height}});
        auto screen = std::make_shared<LogonVC>();
        const auto& subviews = screen->view()->subviews();
        // Exactly five subviews. The background is first, and the next two hold the field rows.
        ASSERT_EQ(subviews.size(), 5u);
        auto background = std::dynamic_pointer_cast<platform::ui::ImageView>(subviews[0]);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->image(), c.background);
        EXPECT_EQ(subviews[1]->frame(), (platform::ui::Rect{20, c.top, 280, 60}));
        EXPECT_EQ(subviews[2]->frame(), (platform::ui::Rect{20, c.top + 60, 280, 60}));
        EXPECT_EQ(screen->loginBtn()->frame(), (platform::ui::Rect{20, c.top + 130, 280, 55}));
        EXPECT_EQ(screen->registerBtn()->frame(), (platform::ui::Rect{20, c.top + 190, 280, 55}));
        EXPECT_TRUE(screen->passwordTF()->isSecureTextEntry());
        // The name field is expected inside the first row view rather than directly on the screen.
        EXPECT_TRUE(screen->userNameTF()->isDescendantOf(*subviews[1]));
    }
}

TEST_F(LogonVCTest, TheRememberMeToggleFlipsCheckAndShowsItsTick) {
    show();
    // Neither toggle view exists after show().
    EXPECT_EQ(logon->checkBtn(), nullptr);
    EXPECT_EQ(logon->checkImg(), nullptr);
    // Without a tick image only the preference flips.
    logon->checkButtonClick();
    // From a missing value the call sets Check to "check".
    EXPECT_EQ(prefs->get("Check"), "check");

    auto tick = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{});
    logon->setCheckImg(tick);
    platform::ui::Button toggle(platform::ui::Rect{});
    // btnClickde is expected to act on the button's tag, so a bare button tagged kCheckTag stands
    // for the toggle.
    toggle.setTag(LogonVC::kCheckTag);
    // Check is "check" after the earlier call, so presses alternate: cleared with the off image,
    // set with the on image, then cleared again.
    const std::pair<std::optional<std::string>, const char*> presses[] = {
        {std::nullopt, "check_off.png"}, {"check", "check_on.png"}, {std::nullopt, "check_off.png"}};
    for (const auto& [check, image] : presses) {
        logon->btnClickde(toggle);
        EXPECT_EQ(prefs->get("Check"), check);
        EXPECT_EQ(tick->image(), image);
    }
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(LogonVCTest, TheRegisterButtonOpensANewAccountForm) {
    show();
    // The register button pushes a RegisterVC in AddUser mode.
    platform::ui::UiDriver().tap(logon->registerBtn());
    auto form = std::dynamic_pointer_cast<RegisterVC>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->methodName(), "AddUser");
}

}  // namespace
}  // namespace tracker::testing
