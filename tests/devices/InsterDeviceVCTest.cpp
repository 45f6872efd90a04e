/*
 * Tests the add-device screen. It fills its account fields from the keychain and the UserName and
 * UserID preferences. It checks IMEI and name locally, in a fixed order, before sending anything.
 * One press sends an addter binding and then an addinfophone note, and the binding's Result code
 * becomes either a banner or a tagged dialog. Codes received through the "sendDeviceMessage"
 * notification fill the form unless the RID preference is set. The fixture installs an in-memory
 * keychain, sets UserID 1001 and opens the screen before each test.
 */
#include "devices/InsterDeviceVC.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "DeviceScreenFixture.h"
#include "platform/core/Keychain.h"
#include "platform/core/MemoryKeychain.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Toast.h"
#include "service/ledger/ChangeLedger.h"
#include "service/soap/ASIServiceArgs.h"
#include "shared/StoredLogin.h"

namespace tracker {
namespace {

class InsterDeviceVCTest : public DeviceScreenFixture {
protected:
    // The keychain and UserID are set before the screen opens, because the screen reads the
    // account when it opens.
    InsterDeviceVCTest() {
        platform::installKeychain(std::make_shared<platform::MemoryKeychain>());
        prefs->set("UserID", "1001");
        screen = open(std::make_shared<InsterDeviceVC>());
    }
    ~InsterDeviceVCTest() override { platform::installKeychain(nullptr); }

    // Text is set directly on the fields, not typed through the driver.
    void fill(const std::string& imei, const std::string& name) {
        screen->imeiTF()->setText(imei);
        screen->tnTF()->setText(name);
    }
    void press() {
        ASSERT_TRUE(driver.tapText("完成"));
        loop->runUntilIdle();
    }
    void scan(const std::string& code) {
        platform::notificationCenter().post("sendDeviceMessage", {{"content", code}});
        loop->runUntilIdle();
    }
    // Builds an addter answer whose result wraps the code in <Terminal><Result>.
    static support::Answer terminal(const std::string& code) {
        return soap("addter", "<Terminal><Result>" + code + "</Result></Terminal>");
    }
    // Parameters are formatted by ASIServiceArgs, as the screen's request body is. at() throws
    // when no request has that index.
    bool bodyHolds(std::size_t request, const SoapParams& params) const {
        return http->requests().at(request).body.find(ASIServiceArgs::paramsFormatString(params)) != std::string::npos;
    }

    std::shared_ptr<InsterDeviceVC> screen;
};

TEST_F(InsterDeviceVCTest, FormAndTheStoredAccount) {
    platform::keychain().set(StoredLogin::kKeychainService, StoredLogin::kKeychainAccount, "demo123");
    prefs->set("UserName", "demo");
    nav->popToRootViewControllerAnimated(false);
    // The screen is reopened so that it reads the keychain password and UserName set above.
    screen = open(std::make_shared<InsterDeviceVC>());
    EXPECT_EQ(screen->accountName(), "demo");
    EXPECT_EQ(screen->accountPassword(), "demo123");
    EXPECT_EQ(screen->userid(), "1001");
    EXPECT_EQ(screen->imeiTF()->placeholder(), "扫一扫添加或手动输入IMEI编号");
    EXPECT_EQ(screen->tnTF()->frame(), (platform::ui::Rect{65, 105, 280, 40}));
    EXPECT_TRUE(driver.findByImage("IMEI.png"));
    EXPECT_TRUE(driver.findByImage("TNSN.png"));
    ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title(), "扫一扫");
}

TEST_F(InsterDeviceVCTest, ChecksComeInOrderAndSendNothing) {
    struct Case {
        std::string imei, name, banner;
    };
    // The order shows in the cases: an empty IMEI is reported before an empty name, and the name
    // is checked only once both are present. A control byte or 0xFF in the IMEI gets the service's
    // digits-only message, without sending.
    const std::vector<Case> cases = {
        {"", "", "IMEI不能为空"},
        {"", "小车", "IMEI不能为空"},
        {"868120009000001", "", "设备名不能为空"},
        {"868120009000001", "车", "您输入的账号名称有误，请重新输入"},
        {"868120009000001", "abcdefghijklmnopq", "您输入的账号名称有误，请重新输入"},
        {"868120009000001", "-abc", "您输入的账号名称有误，请重新输入"},
        {"868120009000001", "abc_", "您输入的账号名称有误，请重新输入"},
        {"868120009000001", "a b", "您输入的账号名称有误，请重新输入"},
        {"868120009000001", "ＡＢ", "您输入的账号名称有误，请重新输入"},
        // Text XML cannot carry is never sent: the field says what the service would have said.
        {"86812000900000\x01", "小车", "IMEI(SN)号必须为数字"},
        {"86812000900000\xFF", "小车", "IMEI(SN)号必须为数字"},
        {"868120009000001", "小\x01车", "您输入的账号名称有误，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imei + " / " + c.name);
        fill(c.imei, c.name);
        press();
        EXPECT_EQ(bannerText(), c.banner);
        // Requests are never cleared in this loop, so this also checks that no earlier case sent
        // anything.
        EXPECT_TRUE(http->requests().empty());
    }
}

TEST_F(InsterDeviceVCTest, OnePressSendsOneBindingAndOneNoteAsTyped) {
    // Blank-only is not empty, and the IMEI is not checked here: the service answers for it.
    fill("86<1&2 ", "_车-");
    // The binding's jm signs sn, vip_id and tname joined by '&': "86<1&2 &1001&_车-". The note's jm
    // signs "1001&" followed by the note.
    press();
    ASSERT_EQ(sentMethods(), (std::vector<std::string>{"addter", "addinfophone"}));
    EXPECT_TRUE(platform::ui::GifHud::current());
    EXPECT_TRUE(bodyHolds(
        0, {{"sn", "86<1&2 "}, {"vip_id", "1001"}, {"tname", "_车-"}, {"jm", jm("86<1&2 &1001&_车-")}}));
    // In the XML the IMEI's '<' and '&' are escaped to &lt; and &amp;, and its trailing blank is
    // kept.
    EXPECT_NE(http->requests()[0].body.find("<sn>86&lt;1&amp;2 </sn>"), std::string::npos) << http->requests()[0].body;
    const std::string note = "apple用户1001添加终端名:_车-,sn:86<1&2 ";
    EXPECT_TRUE(bodyHolds(1, {{"vip_id", "1001"}, {"contents", note}, {"jm", jm("1001&" + note)}}));
    EXPECT_NE(http->requests()[1].body.find("sn:86&lt;1&amp;2 </contents>"), std::string::npos);

    // A failed binding still leaves exactly the two requests; with the network down both banners come.
    answer(failing());
    EXPECT_FALSE(platform::ui::GifHud::current());
    EXPECT_EQ(bannerText(), "添加失败,网络通讯异常");
    answer(failing());
    EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
    EXPECT_EQ(http->requests().size(), 2u);
}

TEST_F(InsterDeviceVCTest, ResultCodes) {
    struct Case {
        const char* what;
        support::Answer answer;
        std::string banner;
        std::string dialog;
        int tag;
    };
    const std::vector<Case> cases = {
        {"bound", terminal("2"), "", "绑定成功 / 请确保设备安装位置上方无金属覆盖物,首次定位时建议您行驶或移动一小段路程!", 1005},
        {"error", terminal("3"), "", "温馨提示 / 添加出错,请联系售后人员", 1001},
        {"used", terminal("5"), "", "温馨提示 / 此设备已被使用,请勿重复添加", 1001},
        {"name taken", terminal("4"), "您输入的设备名已存在,请重新添加", "", 0},
        {"foreign", terminal("6"), "您输入的IMEI(SN)号不属于本平台,无法添加", "", 0},
        {"letters", terminal("7"), "IMEI(SN)号必须为数字", "", 0},
        {"symbols", terminal("1"), "设备名称中含有特殊符号,请重新输入", "", 0},
        {"unknown", terminal("8"), "", "", 0},
        {"no result", soap("addter", "<Other/>"), "添加失败,网络通讯异常", "", 0},
        {"status 500", {500, "text/xml", soapAnswer("addter", "<Terminal><Result>2</Result></Terminal>")},
         "添加失败,网络通讯异常", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Time is advanced past the banner's show time so the previous case's banner has gone.
        // Dialog-only cases then expect "".
        loop->advance(platform::ui::Banner::kShowTime);
        ChangeLedger::reset();
        fill("868120009000001", "小车");
        press();
        answer(c.answer);
        // The note is answered too, so no request is left pending into the next case.
        answer(soap("addinfophone", "1"));
        loop->runUntilIdle();
        // Only a bound device is a change the service holds.
        const auto unheld = ChangeLedger::unheld();
        // "bound" (tag 1005) leaves no "device added" entry in the ledger. Each other code, and
        // each failed or malformed answer, leaves exactly one.
        EXPECT_EQ(std::ranges::count_if(unheld, [](const auto& change) { return change.description.ends_with("device added"); }),
                  c.tag == 1005 ? 0 : 1);
        EXPECT_FALSE(platform::ui::GifHud::current());
        EXPECT_EQ(bannerText(), c.banner);
        const auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.dialog.empty() ? 0u : 1u);
        // After any answer the screen stays on top with its IMEI kept, until a dialog button is
        // pressed.
        EXPECT_EQ(nav->topViewController(), screen);
        EXPECT_EQ(screen->imeiTF()->text(), "868120009000001");
        if (c.dialog.empty()) continue;
        EXPECT_EQ(alerts[0]->title().value_or("") + " / " + alerts[0]->message().value_or(""), c.dialog);
        EXPECT_EQ(alerts[0]->tag(), c.tag);
        EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string>{"确定"}));
        ASSERT_TRUE(alerts[0]->pressButton("确定"));
        loop->runUntilIdle();
        // Only the bound dialog's button leaves the screen.
        EXPECT_EQ(nav->topViewController() == opener, c.tag == 1005);
        // The bound dialog returned to the opener, so a fresh screen is opened for the remaining
        // cases.
        if (c.tag == 1005) screen = open(std::make_shared<InsterDeviceVC>());
    }
}

TEST_F(InsterDeviceVCTest, AScannedCodeFillsTheFormUnlessTheAccountOnlyLooks) {
    fill("", "我的车");
    // The name is "b-" followed by the last six characters of the code: 868120009000001 gives
    // "b-000001".
    scan("868120009000001");
    EXPECT_EQ(screen->imeiTF()->text(), "868120009000001");
    EXPECT_EQ(screen->tnTF()->text(), "b-000001");
    // Characters are counted, not bytes: eight Chinese characters keep their last six.
    scan("一二三四五六七八");
    EXPECT_EQ(screen->tnTF()->text(), "b-三四五六七八");
    // A short code names the device by the whole of it.
    scan("12345");
    EXPECT_EQ(screen->tnTF()->text(), "b-12345");
    scan("");
    EXPECT_EQ(screen->tnTF()->text(), "b-");

    // With RID set, a scanned code shows a toast and leaves both fields as typed.
    prefs->set("RID", "9");
    fill("86", "我的车");
    scan("868120009000002");
    ASSERT_TRUE(platform::ui::Toast::current());
    EXPECT_EQ(platform::ui::Toast::current()->text(), "体验账户不能添加设备");
    EXPECT_EQ(screen->imeiTF()->text(), "86");
    EXPECT_EQ(screen->tnTF()->text(), "我的车");
    // Typing is not refused: the service decides.
    press();
    EXPECT_EQ(sentMethods(), (std::vector<std::string>{"addter", "addinfophone"}));
}

TEST_F(InsterDeviceVCTest, AGoneScreenHearsNoMoreCodes) {
    // The weak pointer proves the screen has been destroyed before the code is posted.
    std::weak_ptr<InsterDeviceVC> weak = screen;
    nav->popToRootViewControllerAnimated(false);
    screen.reset();
    loop->runUntilIdle();
    ASSERT_TRUE(weak.expired());
    // With RID unset, a live screen would take the code without a toast. The check is that the
    // post reaches nothing that shows one.
    scan("868120009000001");
    EXPECT_FALSE(platform::ui::Toast::current());
}

}  // namespace
}  // namespace tracker
