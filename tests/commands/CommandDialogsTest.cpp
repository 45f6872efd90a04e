/*
 * Drives the command screen's dialogs through OrderVCCommandsFixture. Each dialog is opened by a
 * row tap or a switch toggle, then text is typed and buttons pressed, and the test checks the
 * banner, the commands counted by sent(), and the screen's tags and flag. A PhoneServicesRecorder
 * is installed for each test so video play requests are recorded and their end can be triggered.
 * The static CommandDialogRules are checked first, on their own, without a screen.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "commands/CommandDialogRules.h"
#include "commands/CommandDialogs.h"
#include "commands/TamperVideoView.h"
#include "commands/WorkModeOptions.h"
#include "platform/kits/PhoneServicesRecorder.h"

namespace tracker::testing_commands {
namespace {

class CommandDialogsTest : public OrderVCCommandsFixture {
protected:
    // Installing in the constructor puts the recorder in place before any screen the test opens
    // asks to play a video.
    CommandDialogsTest() { platform::kits::installPhoneServices(phone); }
    // Resetting the global hook to nullptr keeps later tests from reaching this fixture's
    // recorder.
    ~CommandDialogsTest() override { platform::kits::installPhoneServices(nullptr); }

    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
};

// ZU02REDAR gets the electric-cut text at any speed. GT02D gets the plain confirmation at 0, the
// driving warning from 1 through 20, and the "no effect above 20 km/h" text at 21.
TEST(CommandDialogRulesTest, TheCutOffWarningFollowsModelAndSpeed) {
    struct Case {
        const char* model;
        const char* speed;
        const char* message;
    };
    const char* driving = "车辆行驶状态下进行停止供油可能会造成不可预知的安全问题,您确认要进行断油操作吗?";
    for (const Case& c : std::vector<Case>{{"ZU02REDAR", "40", "切断电机的供电将造成车辆无法行驶！"},
                                           {"GT02D", "0", "您确认要停止对车辆的供油吗?"},
                                           {"GT02D", "1", driving},
                                           {"GT02D", "20", driving},
                                           {"GT02D", "21", "当行驶速度超过20km/h操作无效。"}}) {
        EXPECT_EQ(CommandDialogRules::oilMessage(carWith({{Car::model, c.model}, {Car::spe, c.speed}})), c.message)
            << c.model << " " << c.speed;
    }
}

TEST(CommandDialogRulesTest, ListenModes) {
    EXPECT_EQ(CommandDialogRules::listenType("仅车主号码监听"), "MSONE");
    EXPECT_EQ(CommandDialogRules::listenType("任意号码监听"), "MSTWO");
    EXPECT_EQ(CommandDialogRules::listenType("关闭监听"), "GB");
}

// Each pass opens the cut-off dialog on a device at speed 21 and ends without a commYL: an empty
// entry asks for the password, a wrong one is called wrong, and cancel shows no banner. Afterward
// the switch is off, the field is cleared and flag is 1.
TEST_F(CommandDialogsTest, TheCutGoesOutOnlyWithTheAccountsPassword) {
    struct Case {
        const char* name;
        std::string typed;
        const char* button;
        std::optional<std::string> banner;
    };
    const std::vector<Case> cases = {
        {"empty", "", "确定", "请输入密码"},
        {"wrong", "guess", "确定", "密码错误"},
        {"cancelled", kPassword, "取消", std::nullopt},
    };
    openAll(awake({{Car::spe, "21"}}));
    for (const auto& c : cases) {
        // Hides any banner left by the previous pass, so bannerText reflects only this pass.
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        toggle(screen->switchDY());
        ASSERT_TRUE(dialog()) << c.name;
        EXPECT_EQ(dialog()->tag(), CommandDialogs::kCutOffDialogTag);
        EXPECT_TRUE(screen->dialogs().passwordTf()->isSecureTextEntry());
        ASSERT_TRUE(screen->dialogs().passwordTf()->userEdit(c.typed));
        EXPECT_EQ(screen->dialogs().content(), "") << "the password is kept nowhere else";
        dialog()->pressButton(c.button);
        EXPECT_FALSE(dialog()) << c.name;
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        EXPECT_EQ(sent("commYL"), 0u) << c.name;
        EXPECT_FALSE(screen->switchDY()->isOn()) << c.name;
        EXPECT_EQ(screen->dialogs().passwordTf()->text(), "") << c.name;
        EXPECT_EQ(screen->flag(), 1) << c.name;
    }
    // With an empty stored password, an empty entry still asks for a password and the fixture's
    // password is called wrong.
    StoredLogin::save("demo", "");
    toggle(screen->switchDY());
    screen->dialogs().passwordTf()->setText("");
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "请输入密码");
    toggle(screen->switchDY());
    screen->dialogs().passwordTf()->setText(kPassword);
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "密码错误") << "no stored password matches nothing";
    EXPECT_EQ(sent("commYL"), 0u);
}

// Typing 12345 gets the wrong-number banner, sends no commSOS and keeps the shown number. After a
// commDD answer, cancelling the dialog still restores no switch tag and leaves flag at 1.
TEST_F(CommandDialogsTest, AnInvalidOwnerNumberIsRefusedAndTheDialogAlwaysCounts) {
    openAll(awake());
    tapSetting("车主号码");
    EXPECT_EQ(screen->dialogs().phoneTf()->text(), "13900000000") << "the number shown on the row";
    EXPECT_EQ(screen->dialogs().phoneTf()->tag(), 10002);
    screen->dialogs().phoneTf()->setText("12345");
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "您输入的号码有误！");
    EXPECT_EQ(sent("commSOS"), 0u);
    EXPECT_EQ(screen->ownerNumber().value(), "13900000000") << "the number shown stays";
    EXPECT_EQ(screen->tags(), OrderVC::kNoSwitchTag);

    toggle(screen->switchDD());
    ASSERT_TRUE(answer("commDD", "1"));
    tapSetting("车主号码");
    dialog()->pressButton("取消");
    EXPECT_EQ(screen->tags(), OrderVC::kNoSwitchTag) << "no switch is put back after the dialog";
    EXPECT_EQ(screen->flag(), 1);
    EXPECT_EQ(sent("commSOS"), 0u);
}

// Every entry field of the screen's dialogs is drawn alike, a rounded white box in the small
// font, so that a picture of the dialog shows where to type.
TEST_F(CommandDialogsTest, EveryDialogFieldIsDrawnAsARoundedBox) {
    openAll(awake());
    // Each opener must leave one dialog open; its TextField subviews are found by dynamic cast,
    // and the dialog is cancelled so the next opener starts with none.
    const std::vector<std::pair<const char*, std::function<void()>>> openers{
        {"owner number", [&] { tapSetting("车主号码"); }},
        {"remote cut", [&] { toggle(screen->switchDY()); }},
        {"alarm contact", [&] { tapRow(0, "提醒方式"); }},
        {"overspeed", [&] { tapRow(1, "超速报警"); }},
    };
    for (const auto& [name, openDialog] : openers) {
        openDialog();
        ASSERT_TRUE(dialog()) << name;
        std::vector<std::shared_ptr<platform::ui::TextField>> fields;
        for (const auto& view : dialog()->containerView()->subviews()) {
            if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) fields.push_back(field);
        }
        ASSERT_FALSE(fields.empty()) << name;
        for (const auto& field : fields) {
            EXPECT_EQ(field->borderStyle(), platform::ui::BorderStyle::RoundedRect) << name;
            EXPECT_EQ(field->font(), platform::ui::Font::system(13)) << name;
        }
        dialog()->pressButton("取消");
        ASSERT_FALSE(dialog()) << name;
    }
}

// workType follows model, state and XMtime. VE03V+ with state 3 keeps 12, H1 with state 2 keeps
// XMtime 1, VE03V+ with state 2 gets 99, and H1 with state 3 gets 100 for XMtime 5 and 99 alike.
TEST_F(CommandDialogsTest, TheWorkModeDialogOpensOnTheDevicesInterval) {
    struct Case {
        CarFields device;
        int workType;
    };
    const std::vector<Case> cases = {
        {{{Car::model, "VE03V+"}, {Car::state, "3"}, {Car::XMtime, "12"}}, 12},
        {{{Car::model, "H1"}, {Car::state, "2"}, {Car::XMtime, "1"}}, 1},
        {{{Car::model, "VE03V+"}, {Car::state, "2"}, {Car::XMtime, "1"}}, 99},
        {{{Car::model, "H1"}, {Car::state, "3"}, {Car::XMtime, "5"}}, 100},
        {{{Car::model, "H1"}, {Car::state, "3"}, {Car::XMtime, "99"}}, 100},
    };
    for (const auto& c : cases) {
        // A new screen per case keeps one device's choices from reaching the next; the dialog is
        // closed and the screen popped at the end of each pass.
        screen = std::make_shared<OrderVC>();
        openAll(c.device);
        tapSetting("工作模式");
        EXPECT_EQ(dialog()->tag(), CommandDialogs::kWorkModeDialogTag);
        EXPECT_EQ(screen->dialogs().workType(), c.workType) << c.device.front().second;
        for (std::size_t k = 0; k < screen->dialogs().workRows().size(); ++k) {
            // Only the rows whose kWorkTypes entry equals workType may show the checked image.
            const bool chosen = WorkModeOptions::kWorkTypes[k] == c.workType;
            EXPECT_EQ(screen->dialogs().workRows()[k].image->image(), chosen ? "checkbox_on.png" : "checkbox_off.png");
        }
        dialog()->close();
        nav->popViewControllerAnimated(false);
    }
}

// Confirming with no option chosen asks the user to choose and sends nothing. After option 35 goes
// out as the first commGZ, a dialog reopened on kNone still sends a second commGZ with mode 3 and
// the time 12 kept from that choice.
TEST_F(CommandDialogsTest, WorkModeWithoutChoiceSendsTheTimeLastChosenOrNothing) {
    openAll({{Car::model, "H1"}, {Car::carstate, "静止"}, {Car::state, "3"}, {Car::XMtime, "5"}});
    tapSetting("工作模式");
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "请选择工作模式");
    EXPECT_EQ(sent("commGZ"), 0u);
    tapSetting("工作模式");
    screen->btnClickde(35);
    dialog()->pressButton("确定");
    ASSERT_TRUE(answer("commGZ", "0"));
    tapSetting("工作模式");
    EXPECT_EQ(screen->dialogs().workType(), WorkModeOptions::kNone);
    dialog()->pressButton("确定");
    EXPECT_EQ(sent("commGZ"), 2u);
    EXPECT_EQ(screen->pending().mode, "3");
    EXPECT_EQ(screen->pending().time, "12") << "the time chosen earlier on this screen";
}

// The device has stat 16. Each timed option 32 to 36 leaves real-time chosen and plays the tamper
// video in a cancel-only dialog above the still-visible work dialog. Control returns to the work
// dialog whether the video is cancelled (32) or ended by finishVideo (33 to 36).
TEST_F(CommandDialogsTest, TimedOptionsAreRefusedWithTheTamperVideoWhileTheSwitchIsOpen) {
    openAll({{Car::model, "H1"}, {Car::carstate, "静止"}, {Car::stat, "16"}, {Car::state, "0"}});
    tapSetting("工作模式");
    auto workDialog = dialog();
    for (int tag = 32; tag <= 36; ++tag) {
        // Clearing the recorder each pass leaves only this option's play request in asked().
        phone->clear();
        screen->btnClickde(tag);
        EXPECT_EQ(screen->dialogs().workType(), WorkModeOptions::kRealTime) << tag;
        EXPECT_EQ(screen->dialogs().workRows()[0].image->image(), "checkbox_on.png") << tag;
        ASSERT_EQ(dialog()->tag(), CommandDialogs::kTamperVideoDialogTag) << tag;
        EXPECT_EQ(dialog()->buttonTitles(), std::vector<std::string>{"取消"});
        EXPECT_TRUE(workDialog->isVisible()) << "the video shows over the work mode dialog";
        EXPECT_EQ(phone->asked(), std::vector<std::string>{"play " + TamperVideoView::videoPath()});
        auto movie = screen->dialogs().playerAlertView()->containerView()->subviews().front();
        if (tag == 32) {
            dialog()->pressButton("取消");
        } else {
            phone->finishVideo();
            EXPECT_FALSE(screen->dialogs().playerAlertView()->isVisible()) << "the end of the video closes its dialog";
            // The movie view taken before the end must be detached from its container once the
            // video finishes.
            EXPECT_FALSE(movie->superview());
        }
        EXPECT_EQ(dialog(), workDialog);
    }
    // Option 31 opens no video and keeps the work dialog on top; tapping it twice leaves workType
    // at real-time.
    screen->btnClickde(31);
    EXPECT_EQ(dialog(), workDialog) << "real-time positioning is taken in any state";
    screen->btnClickde(31);
    EXPECT_EQ(screen->dialogs().workType(), WorkModeOptions::kRealTime);
}

// The screen is popped and released, and the weak_ptr confirms it is gone. finishVideo must then
// change nothing, so the second video dialog stays open and is closed by hand.
TEST_F(CommandDialogsTest, TheEndOfAVideoIsDroppedOnceTheScreenHasGone) {
    openAll({{Car::model, "H1"}, {Car::stat, "16"}});
    tapSetting("工作模式");
    screen->btnClickde(33);
    auto videoDialog = screen->dialogs().playerAlertView();
    videoDialog->pressButton("取消");
    screen->btnClickde(34);
    auto second = screen->dialogs().playerAlertView();
    // Cancelling the first video and choosing option 34 creates a new player dialog, not the old
    // one.
    ASSERT_NE(second, videoDialog);
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    std::weak_ptr<OrderVC> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    phone->finishVideo();
    EXPECT_TRUE(second->isVisible()) << "nobody is left to close it";
    second->close();
}

// Ticks app, phone and WeChat, then WeChat again to untick it, and cancels. On reopening, rows 0
// and 3 stay ticked with black labels and the others are gray, the flags hold app and phone only,
// and every request since clearRequests is a selCheckedZD read.
TEST_F(CommandDialogsTest, ChannelCheckboxesSendNothingAndSurviveTheirDialog) {
    openAll({{Car::model, "RI02D"}, {Car::carstate, "静止"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}});
    http->clearRequests();
    tapSetting("震动报警");
    ASSERT_TRUE(dialog());
    for (int tag : {AlarmDialogs::kAppTag, AlarmDialogs::kPhoneTag, AlarmDialogs::kWeChatTag, AlarmDialogs::kWeChatTag}) {
        ASSERT_TRUE(tickChannel(tag)) << tag;
    }
    dialog()->pressButton("取消");
    tapSetting("震动报警");
    ASSERT_EQ(screen->dialogs().channelRows().size(), 4u);
    const std::vector<bool> chosen = {true, false, false, true};
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const auto& row = screen->dialogs().channelRows()[k];
        EXPECT_EQ(row.image->image(), chosen[k] ? "checkbox_on.png" : "checkbox_off.png") << k;
        EXPECT_EQ(row.label->textColor(), chosen[k] ? platform::ui::Color::black() : platform::ui::Color::gray()) << k;
    }
    const ChannelFlags& flags = screen->alarmExchange().settings().flags;
    EXPECT_TRUE(flags.app && flags.phone);
    EXPECT_FALSE(flags.wx || flags.sms);
    EXPECT_EQ(http->requests().size(), sent("selCheckedZD")) << "only the channel reads of the taps";
}

// Picking a mode removes the picker and asks for confirmation naming the old and new modes; cancel
// sends no commJT. With the mode label emptied, the message has no "from" part, and confirming
// sends one commJT and sets contentTag2.
TEST_F(CommandDialogsTest, TheListenChoiceIsConfirmedFirst) {
    openAll(awake({{Car::stat, "4194304"}}));
    tapSetting("远程监听");
    pick("仅车主号码监听");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "提示");
    EXPECT_EQ(alert()->message(), "监听状态将从关闭监听切换到仅车主号码监听");
    EXPECT_FALSE(screen->pickview()->superview());
    alert()->pressButton("取消");
    EXPECT_EQ(sent("commJT"), 0u);
    EXPECT_EQ(screen->tags(), OrderVC::kNoSwitchTag);

    screen->monitorModeLab()->setText("");
    tapSetting("远程监听");
    pick("任意号码监听");
    EXPECT_EQ(alert()->message(), "监听状态将设置为任意号码监听");
    alert()->pressButton("确定");
    EXPECT_EQ(sent("commJT"), 1u);
    EXPECT_EQ(screen->contentTag2(), "任意号码监听");
}

// With no owner number and the vibration switch disabled, a picked listen mode raises no alert,
// closes the picker and records nothing.
TEST_F(CommandDialogsTest, WithoutOwnerNumberNorUsableSwitchTheListenChoiceIsDropped) {
    openAll(awake({{Car::comm, ""}}));
    screen->switchZD()->setEnabled(false);
    tapSetting("远程监听");
    pick("任意号码监听");
    EXPECT_FALSE(alert());
    EXPECT_FALSE(screen->pickview()->superview());
    EXPECT_EQ(screen->contentTag2(), "");
}

// The WeChat binding prompt is built and tagged by hand with the screen as its delegate.
// Confirming it fetches the QR code and must not count as a listen confirmation, so no commJT goes
// out.
TEST_F(CommandDialogsTest, TheWeChatPromptFetchesTheCodeAndIsNoListenConfirmation) {
    openAll(awake());
    screen->pending().urls = "commZD";
    auto prompt = platform::ui::AlertView::create("温馨提示", std::string("该账号还未绑定微信，是否绑定微信？"),
                                                  std::weak_ptr<platform::ui::AlertViewDelegate>(screen), "取消",
                                                  {"确定"});
    prompt->setTag(OrderVC::kWeChatPromptTag);
    prompt->show();
    prompt->pressButton("确定");
    EXPECT_EQ(sent("wxQRCode"), 1u);
    EXPECT_EQ(sent("commJT"), 0u);
    EXPECT_EQ(screen->tags(), OrderVC::kNoSwitchTag);
}

}  // namespace
}  // namespace tracker::testing_commands
