/*
 * Tests the registration form. The pure check functions checkFailure and emailFailure are covered
 * by tables. The form itself is then driven on the fixture's stack: the parameters and jm digest
 * of AddUser and AddUserDL, refusal before sending, reading a field still being edited, return-key
 * navigation, answer handling with the follow-up note request, and the choice of IP address. The
 * expected jm is the sha1 of the '&'-joined parameter values followed by '&' and the web key.
 */
#include "accounts/RegisterVC.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Hud.h"
#include "RegisterVCFixture.h"
#include "shared/StoredLogin.h"
#include "util/SystemUtil.h"

namespace tracker {
namespace {

// Placeholder texts, used to find each row's field.
const std::string kName = "字母、数字或汉字组成,长度2~16";
const std::string kPassword = "由5~20个字母、数字组成";
const std::string kConfirm = "重新输入密码";
const std::string kPhone = "请输入任意手机或者座机号码";

// nullopt stands for a field with no text. A nullopt failure means every check passes.
struct CheckCase {
    const char* what;
    std::optional<std::string> name, pass, twoPass, phone;
    std::optional<std::string> failure;  // none: the checks pass
};

TEST(RegisterVCChecks, InOrderWithTheirTexts) {
    const std::string badName = "您输入的账号名称有误，请重新输入";
    const std::string badPass = "您输入的密码有误，请重新输入";
    const std::string badPhone = "请输入如:13888888888 或 0574-83033377";
    const auto none = std::nullopt;
    // Presence checks come first, in the order name, password, confirmation, phone; that is why an
    // empty phone is reported before the bad name "_". Pattern checks follow, and equality of the
    // two passwords comes last, so a bad phone beats a mismatch. Names are 2 to 16 long, with no
    // underscore at either end, no space and no untrimmed text. Passwords are 5 to 20 long and
    // allow dots but not dashes or underscores. The confirmation is only compared to the password,
    // case-sensitively.
    const std::vector<CheckCase> cases = {
        {"all good", "demo_1", "abc.1", "abc.1", "13888888888", none},
        {"no name", none, "abc12", "abc12", "13888888888", "账号名称必填"},
        {"empty name", "", "abc12", "abc12", "13888888888", "账号名称必填"},
        {"no password", "demo", "", "abc12", "13888888888", "账号密码必填"},
        {"no confirmation", "demo", "abc12", none, "13888888888", "确认密码必填"},
        {"empty phone before a bad name", "_", "abc12", "abc12", "", "联系电话必填"},
        {"one character", "d", "abc12", "abc12", "13888888888", badName},
        {"leading underscore", "_demo", "abc12", "abc12", "13888888888", badName},
        {"trailing underscore", "demo_", "abc12", "abc12", "13888888888", badName},
        {"space", "de mo", "abc12", "abc12", "13888888888", badName},
        {"17 characters", "abcdefghijklmnopq", "abc12", "abc12", "13888888888", badName},
        {"16 ideographs", "一二三四五六七八九十一二三四五六", "abc12", "abc12", "13888888888", none},
        {"ideograph beyond the range", "龦龦", "abc12", "abc12", "13888888888", badName},
        {"name not trimmed", " demo", "abc12", "abc12", "13888888888", badName},
        {"password with dash", "demo", "abc-12", "abc-12", "13888888888", badPass},
        {"password with underscore", "demo", "abc_12", "abc_12", "13888888888", badPass},
        {"password of letters and dots", "demo", "a.b.c", "a.b.c", "13888888888", none},
        {"password of 4", "demo", "abcd", "abcd", "13888888888", badPass},
        {"area code 0574", "demo", "abc12", "abc12", "0574-83033377", none},
        {"area code 010", "demo", "abc12", "abc12", "010-12345678", none},
        {"area code 028", "demo", "abc12", "abc12", "028-1234567", none},
        {"local number", "demo", "abc12", "abc12", "83033377", none},
        {"11 digits from 2", "demo", "abc12", "abc12", "23888888888", badPhone},
        {"space for the dash", "demo", "abc12", "abc12", "0574 83033377", badPhone},
        {"026 is no area", "demo", "abc12", "abc12", "026-1234567", badPhone},
        {"0284 is no area", "demo", "abc12", "abc12", "0284-1234567", badPhone},
        {"bad phone before a mismatch", "demo", "abc12", "abc13", "12", badPhone},
        {"case differs", "demo", "abc12", "ABC12", "13888888888", "您两次输入的密码不相等，请重新输入"},
        {"confirmation not matched against the pattern", "demo", "abc12", "abc-12", "13888888888",
         "您两次输入的密码不相等，请重新输入"},
    };
    for (const auto& c : cases) {
        // The check is static and takes optionals, so it runs without a form or fixture.
        EXPECT_EQ(RegisterVC::checkFailure(c.name, c.pass, c.twoPass, c.phone), c.failure) << c.what;
    }
}

TEST(RegisterVCChecks, EmailRow) {
    // An empty text and a missing one give different banners. A host without a dotted suffix, or
    // text trailing the address, is refused.
    EXPECT_EQ(RegisterVC::emailFailure(std::string()), "邮箱地址不能为空！");
    EXPECT_EQ(RegisterVC::emailFailure(std::nullopt), "您输入的邮箱地址有误，请重新输入");
    EXPECT_EQ(RegisterVC::emailFailure("name@example"), "您输入的邮箱地址有误，请重新输入");
    EXPECT_EQ(RegisterVC::emailFailure("name@example.com x"), "您输入的邮箱地址有误，请重新输入");
    EXPECT_EQ(RegisterVC::emailFailure("name@example.com"), std::nullopt);
    EXPECT_EQ(RegisterVC::emailFailure("first.last+tag@mail-host.example.org"), std::nullopt);
}

class RegisterVCTest : public RegisterVCFixture {
protected:
    std::shared_ptr<RegisterVC> openForm(const std::string& method) {
        auto form = std::make_shared<RegisterVC>();
        form->setMethodName(method);
        return open(form);
    }

    void fillGood(const std::string& name = "demo1") {
        fill({{kName, name}, {kPassword, "abc.12"}, {kConfirm, "abc.12"}, {kPhone, "13888888888"}});
    }

    std::string expectedJm(const std::string& subject) { return SystemUtil::sha1(subject + "&" + kWebKey); }
};

TEST_F(RegisterVCTest, BothModesSendTheirParametersAndDigestSubject) {
    const std::string md5 = SystemUtil::md5("abc.12");
    ASSERT_EQ(md5.size(), 32u);
    ASSERT_EQ(md5, SystemUtil::md5("abc.12").c_str());  // uppercase hex, as the service expects
    // The digest must contain no lowercase letters.
    for (char c : md5) EXPECT_FALSE(c >= 'a' && c <= 'z');

    openForm("AddUser");
    EXPECT_TRUE(driver.findByText("用户注册"));
    fillGood();
    ASSERT_TRUE(driver.tapText("下一步"));
    ASSERT_EQ(http->requests().size(), 1u);
    // Values in send order: the md5 of the password, an empty email, domain "tracker" and the
    // wlan0 address. The jm subject joins them in the same order, so the empty email shows up as
    // "&&".
    const SoapParams newAccount{{"username", "demo1"}, {"password", md5}, {"email", ""},
                                {"tel", "13888888888"}, {"domain", "tracker"}, {"ip", "192.0.2.7"},
                                {"jm", expectedJm("demo1&" + md5 + "&&13888888888&tracker&192.0.2.7")}};
    EXPECT_NE(http->lastRequest().body.find("<AddUser xmlns=\"http://tempuri.org/\">" +
                                            ASIServiceArgs::paramsFormatString(newAccount) + "</AddUser>"),
              std::string::npos)
        << http->lastRequest().body;
    // Exactly one indicator while the request waits unanswered.
    EXPECT_EQ(platform::ui::Hud::visible().size(), 1u);
    // The wait ends with a failure: its indicator no longer covers the next form.
    ASSERT_TRUE(http->answerPending("127.0.0.1", support::Answer::failing(platform::net::FailureKind::ConnectFailed)));
    loop->runUntilIdle();

    // Back to the root before opening the second mode. UserID 77 becomes the parent account.
    nav->popToRootViewControllerAnimated(false);
    prefs->set("UserID", "77");
    openForm("AddUserDL");
    EXPECT_TRUE(driver.findByText("新增账户"));
    fillGood();
    ASSERT_TRUE(driver.tapText("下一步"));
    // AddUserDL adds parent from UserID after ip and appends it to the jm subject as "&77".
    const SoapParams subAccount{{"username", "demo1"},  {"password", md5},      {"email", ""},
                                {"tel", "13888888888"}, {"domain", "tracker"}, {"ip", "192.0.2.7"},
                                {"parent", "77"},
                                {"jm", expectedJm("demo1&" + md5 + "&&13888888888&tracker&192.0.2.7&77")}};
    EXPECT_NE(http->lastRequest().body.find(ASIServiceArgs::paramsFormatString(subAccount)), std::string::npos)
        << http->lastRequest().body;
}

// A failing check shows its banner, sends nothing and leaves the typed text in row 0.
TEST_F(RegisterVCTest, AFailingCheckShowsItsTextAndSendsNothing) {
    auto form = openForm("AddUser");
    fill({{kName, "x"}, {kPassword, "abc12"}, {kConfirm, "abc12"}, {kPhone, "13888888888"}});
    ASSERT_TRUE(driver.tapText("下一步"));
    EXPECT_EQ(bannerText(), "您输入的账号名称有误，请重新输入");
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(rowField(*form, 0)->text(), "x");
}

TEST_F(RegisterVCTest, TheFieldBeingEditedCountsWithoutLeavingIt) {
    openForm("AddUser");
    fill({{kPassword, "abc12"}, {kConfirm, "abc12"}, {kPhone, "13888888888"}});
    auto name = field(kName);
    ASSERT_TRUE(driver.tap(name));
    // The name is typed while its field keeps focus and is never left. Tapping next still sends
    // "typed1", so the form reads the focused field too.
    ASSERT_TRUE(name->userEdit("typed1"));
    ASSERT_TRUE(driver.tapText("下一步"));
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_NE(http->lastRequest().body.find("<username>typed1</username>"), std::string::npos);
}

// Return on the name row moves focus to the password row. Return on the phone row drops the first
// responder and puts mainView back at y 0, after the test had shifted it to -50.
TEST_F(RegisterVCTest, ReturnKeyWalksTheRowsAndTheLastClosesTheKeyboard) {
    auto form = openForm("AddUser");
    auto name = field(kName);
    ASSERT_TRUE(driver.tap(name));
    ASSERT_TRUE(driver.pressReturn(name));
    EXPECT_EQ(platform::ui::firstResponder(), field(kPassword));
    auto phone = field(kPhone);
    ASSERT_TRUE(driver.tap(phone));
    form->mainView()->setFrame({0, -50, 320, 568});
    ASSERT_TRUE(driver.pressReturn(phone));
    EXPECT_EQ(platform::ui::firstResponder(), nullptr);
    EXPECT_EQ(form->mainView()->frame(), (platform::ui::Rect{0, 0, 320, 568}));
}

TEST_F(RegisterVCTest, AnswerTable) {
    using platform::net::FailureKind;
    struct Case {
        const char* what;
        support::Answer answer;
        std::string banner;
        bool registered;
    };
    // Only Result True registers. False or an empty result gives the failure banner. Status 500
    // gives the network banner even with a True body.
    const std::vector<Case> cases = {
        {"true", {200, "text/xml", soapAnswer("AddUser", "<Login><Result>True</Result></Login>")}, "用户注册成功！", true},
        {"false", {200, "text/xml", soapAnswer("AddUser", "<Login><Result>False</Result></Login>")}, "用户注册失败！",
         false},
        {"no result", {200, "text/xml", soapAnswer("AddUser", "")}, "用户注册失败！", false},
        {"status 500", {500, "text/xml", soapAnswer("AddUser", "<Login><Result>True</Result></Login>")},
         "加载失败，网络通讯异常", false},
        {"transport", support::Answer::failing(FailureKind::ConnectFailed), "加载失败，网络通讯异常", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the root with no requests and no stored name or password, so
        // stores written by an earlier case cannot pass this one.
        nav->popToRootViewControllerAnimated(false);
        http->clearRequests();
        prefs->remove("UserName");
        keychain->remove(StoredLogin::kKeychainService, StoredLogin::kKeychainAccount);
        auto form = openForm("AddUser");
        fillGood("newuser");
        // Answers requests to that host. The default answer serves the note request a successful
        // registration sends next.
        http->respondTo("127.0.0.1", c.answer);
        http->setDefaultAnswer(support::Answer{200, "text/xml", soapAnswer("addinfophone", "1")});
        ASSERT_TRUE(driver.tapText("下一步"));
        loop->runUntilIdle();

        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_TRUE(platform::ui::Hud::visible().empty());
        if (c.registered) {
            // On success the name is stored and the password is kept in the keychain as typed,
            // never as a digest. The form is popped, and a second request goes out.
            EXPECT_EQ(prefs->get("UserName"), "newuser");
            EXPECT_EQ(StoredLogin::password(), "abc.12");
            EXPECT_EQ(prefs->get("PasswordMD5"), std::nullopt);
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            ASSERT_EQ(http->requests().size(), 2u);
            const std::string contents = "apple新用户注册:newuser";
            // vip_id is 0; contents are a fixed prefix followed by the new name. The jm subject is
            // "0&" plus those contents.
            const SoapParams note{{"vip_id", "0"}, {"contents", contents}, {"jm", expectedJm("0&" + contents)}};
            EXPECT_NE(http->lastRequest().body.find("<addinfophone xmlns=\"http://tempuri.org/\">" +
                                                    ASIServiceArgs::paramsFormatString(note)),
                      std::string::npos);
        } else {
            EXPECT_EQ(prefs->get("UserName"), std::nullopt);
            EXPECT_EQ(StoredLogin::password(), std::nullopt);
            // On failure the form stays on top with its name still typed, and no note request is
            // sent.
            EXPECT_EQ(nav->topViewController(), form);
            EXPECT_EQ(http->requests().size(), 1u);
            EXPECT_EQ(rowField(*form, 0)->text(), "newuser");
        }
        // Hides the banner so the next case reads only its own.
        if (auto banner = platform::ui::Banner::current()) banner->hide();
    }
}

TEST_F(RegisterVCTest, ActivityNoteTransportFailureShowsTheBanner) {
    openForm("AddUser");
    fillGood();
    http->respondTo("127.0.0.1", {200, "text/xml", soapAnswer("AddUser", "<Login><Result>True</Result></Login>")});
    // Answers for the same host are used in order: the first serves the registration and the
    // second times out the note request. The note's failure shows the network banner, but the name
    // stored by the successful registration remains.
    http->respondTo("127.0.0.1", support::Answer::failing(platform::net::FailureKind::TimedOut));
    ASSERT_TRUE(driver.tapText("下一步"));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
    EXPECT_EQ(prefs->get("UserName"), "demo1");
}

// The first interface that has an IPv4 address and is not loopback is used; nullopt when there is
// none.
TEST_F(RegisterVCTest, AddressIsTheFirstNonLoopbackIPv4Interface) {
    EXPECT_EQ(RegisterVC::getIPAddress(), "192.0.2.7");
    interfaces->interfaces = {{"lo", "127.0.0.1", std::nullopt, true}, {"v6only", std::nullopt, std::nullopt, false}};
    EXPECT_EQ(RegisterVC::getIPAddress(), std::nullopt);

    // Without one the service gets the empty text, in the parameters and in the digest.
    openForm("AddUser");
    fillGood();
    ASSERT_TRUE(driver.tapText("下一步"));
    const std::string md5 = SystemUtil::md5("abc.12");
    // The subject then ends in a bare "&" where the address would be.
    EXPECT_NE(http->lastRequest().body.find("<ip></ip><jm>" + expectedJm("demo1&" + md5 + "&&13888888888&tracker&") +
                                            "</jm>"),
              std::string::npos);
}

}  // namespace
}  // namespace tracker
