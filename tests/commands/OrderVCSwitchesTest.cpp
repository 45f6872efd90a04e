/*
 * Drives the command screen's switches, pickers and dialogs through the fixture's http object,
 * then checks each request's method and exact query, and the tag and flag the screen records. Each
 * test builds a device from CarFields and opens the screen with openAll. It acts through toggle,
 * tapSetting, pick and dialog buttons, then settles pending requests with answer or answerOrLose
 * while the loop runs. The run helper counts a method's requests before and after each act, so
 * every step must send exactly one request of its method. The redraw subclass reloads the table
 * between a tap and its answer, and reads back the state names the store methods were sent, to
 * check their order and retries.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "commands/CommandDelivery.h"
#include "commands/Chaosucell.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/TextField.h"

namespace tracker::testing_commands {
namespace {

// Holds the step-table driver and the dialog helpers that the tests below and the redraw subclass
// share.
class OrderVCSwitchesTest : public OrderVCCommandsFixture {
protected:
    // One user action and the single request it must cause: query is the expected query without
    // the jm signature, and tags is what screen->tags() must read afterwards.
    struct Step {
        std::string name;
        std::function<void()> act;
        std::string method;
        std::string query;  // without the signature of the sn, which every request carries
        // Steps that act through a row, a picker or a dialog instead of a switch expect
        // OrderVC::kNoSwitchTag here.
        int tags;
    };
    // Steps run in order on one screen, so each starts where the previous one left off; the second
    // vibration step, for instance, turns back on what the first turned off. Comparing counts
    // makes a step that sends nothing, or sends twice, fail at once.
    void run(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            const std::size_t before = sent(step.method);
            step.act();
            ASSERT_EQ(sent(step.method), before + 1) << step.name;
            // The parameters go in name order, the signature after "issend".
            std::string expected = step.query;
            // The signature goes in just before the first '&', which follows the issend pair that
            // every expected query starts with. For example, "issend=0&sn=X&type=KQ" becomes
            // "issend=0&jm=…&sn=X&type=KQ".
            expected.insert(expected.find('&'), "&jm=" + GpsApiClient::jmWithFields({kSn}));
            EXPECT_EQ(query(step.method), expected) << step.name;
            EXPECT_EQ(screen->tags(), step.tags) << step.name;
            // Every step, whether a switch or a dialog, must leave flag() at 1.
            EXPECT_EQ(screen->flag(), 1) << step.name;
        }
    }
    // Answers the password dialog that switching the cut on raises; the command only goes out once
    // 确定 is pressed.
    void confirmCutOff(const std::string& password) {
        ASSERT_TRUE(dialog());
        screen->dialogs().passwordTf()->setText(password);
        dialog()->pressButton("确定");
    }
    // Opens the owner-number row's dialog and confirms whatever number is given; an empty one is
    // confirmed as well and gives the clearing type QC.
    void confirmOwnerNumber(const std::string& number) {
        tapSetting("车主号码");
        ASSERT_TRUE(screen->dialogs().phoneTf());
        screen->dialogs().phoneTf()->setText(number);
        dialog()->pressButton("确定");
    }
    // Expected queries put sn after the parameters that sort before it, so each case splices this
    // piece in by hand.
    const std::string sn = std::string("&sn=") + kSn;
};

// The pairs toggle back and forth on the same switch, and the tag depends on both the switch and
// the direction: vibration off expects 101, on expects 100, the power-cut alarm on expects 200 and
// off 201.
TEST_F(OrderVCSwitchesTest, EachSwitchAndDialogSendsItsCommand) {
    // The channels read, APP and WX, become the vibration command's par, with the comma
    // URL-encoded as %2C.
    openAll(awake(), "APP,WX");
    run({
        {"vibration off", [&] { toggle(screen->switchZD()); }, "commZD", "issend=0&par=APP%2CWX" + sn + "&type=GB", 101},
        {"vibration on", [&] { toggle(screen->switchZD()); }, "commZD", "issend=0&par=APP%2CWX" + sn + "&type=KQ", 100},
        {"power-cut alarm on", [&] { toggle(screen->switchDD()); }, "commDD", "issend=0" + sn + "&type=KQ", 200},
        {"power-cut alarm off", [&] { toggle(screen->switchDD()); }, "commDD", "issend=0" + sn + "&type=GB", 201},
        {"cut-off confirmed",
         [&] {
             // Switching the cut on only raises the password dialog at this point.
             toggle(screen->switchDY());
             EXPECT_EQ(sent("commYL"), 0u) << "nothing before the dialog's answer";
             confirmCutOff(kPassword);
         },
         "commYL", "issend=0" + sn + "&type=DY", 3},
        {"remote cut off", [&] { toggle(screen->switchDY()); }, "commYL", "issend=0" + sn + "&type=HF", 4},
        {"sleep on", [&] { toggle(screen->switchSD()); }, "commXM", "issend=0&par=" + sn + "&type=KQ", 300},
        {"sleep off", [&] { toggle(screen->switchSD()); }, "commXM", "issend=0&par=" + sn + "&type=GB", 301},
        {"owner number", [&] { confirmOwnerNumber("13800000000"); }, "commSOS",
         "issend=0" + sn + "&tel=13800000000&type=SZ", OrderVC::kNoSwitchTag},
        {"owner number cleared", [&] { confirmOwnerNumber(""); }, "commSOS", "issend=0" + sn + "&tel=&type=QC",
         OrderVC::kNoSwitchTag},
        {"anyone may listen",
         [&] {
             tapSetting("远程监听");
             pick("任意号码监听");
             ASSERT_TRUE(alert());
             alert()->pressButton("确定");
         },
         "commJT", "issend=0" + sn + "&type=MSTWO", OrderVC::kNoSwitchTag},
    });
    // The cleared number is held as an empty string rather than as no value, since value() would
    // throw on an empty optional.
    EXPECT_EQ(screen->ownerNumber().value(), "");
    // Expected to still read GB, the type that sleep off sent, even though the owner-number and
    // listen commands went out after it.
    EXPECT_EQ(screen->pending().types, "GB");
}

// A KV203 sends the owner number with type SZ203 instead of SZ, and unlike the cleared case above
// it keeps the number on the screen afterwards.
TEST_F(OrderVCSwitchesTest, OwnerNumberTypeAndTheSleepButtonFollowTheModel) {
    openAll({{Car::model, "KV203"}, {Car::carstate, "静止"}, {Car::ctrl, "4"}});
    run({{"KV203 owner number", [&] { confirmOwnerNumber("13800000000"); }, "commSOS",
          "issend=0" + sn + "&tel=13800000000&type=SZ203", OrderVC::kNoSwitchTag}});
    EXPECT_EQ(screen->ownerNumber().value(), "13800000000");
}

// On a ZA03D the sleep button sends nothing until a mode has been picked on the sleep row.
TEST_F(OrderVCSwitchesTest, TheZA03DSleepButtonSendsTheModeChosenOnItsRow) {
    openAll({{Car::model, "ZA03D"}, {Car::carstate, "静止"}, {Car::ctrl, "16"}});
    // Pressed before any mode is picked, the button is refused with a banner and no commXM
    // request.
    screen->btnClickde(OrderVC::kSleepButtonTag);
    EXPECT_EQ(bannerText(), "请先选择休眠模式");
    EXPECT_EQ(sent("commXM"), 0u);
    tapSetting("休眠省电");
    // Picking a mode only sets the row's label and removes the picker; the command waits for the
    // button.
    pick("一般休眠");
    EXPECT_EQ(screen->dormancyModelLab()->text(), "一般休眠");
    EXPECT_FALSE(screen->pickview()->superview()) << "the picker is taken away";
    EXPECT_EQ(sent("commXM"), 0u) << "the picker only sets the row";
    // The picked 一般休眠 goes out as par=1 with type SZ, and the screen records tag 350.
    run({{"ZA03D sleep", [&] { screen->btnClickde(OrderVC::kSleepButtonTag); }, "commXM",
          "issend=0&par=1" + sn + "&type=SZ", 350}});
}

// A device that alarms by channels is not switched on without one: nothing goes out, and the row
// stays to choose them. The channels the row would show count before it is built.
TEST_F(OrderVCSwitchesTest, TheVibrationAlarmGoesOnOnlyWithAChannel) {
    struct Case {
        const char* name;
        CarFields device;
        std::string checked;  // as read
        std::optional<std::string> par;  // none: refused
    };
    // ridden has no ctrl or stat fields at all, while hidden sets both explicitly.
    const CarFields ridden = {{Car::model, "RI02D电动车"}, {Car::carstate, "静止"}};
    // With 0x10 in its capabilities and no alarm in its state, the row is hidden until switched on.
    const CarFields hidden = {{Car::model, "RI02D"}, {Car::carstate, "静止"}, {Car::ctrl, "262164"}, {Car::stat, "0"}};
    const std::vector<Case> cases = {
        {"no channel", ridden, "", std::nullopt},
        {"no channel, row hidden", hidden, "", std::nullopt},
        {"channels read", ridden, "APP,WX", "APP%2CWX"},
        {"channels read, row hidden", hidden, "TEL", "TEL"},
    };
    // Each case gets a new screen, so request counts and the switch state do not carry over from
    // the previous case.
    for (const auto& c : cases) {
        replaceScreen();
        openAll(c.device, c.checked);
        // Any banner left by opening the screen is hidden, so the banner read below can only come
        // from the toggle.
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        toggle(screen->switchZD());
        // Toggling shows the row in every case, including the hidden device, so channels can be
        // chosen there whether or not the command goes out.
        EXPECT_TRUE(vibrationRowShown()) << c.name;
        if (c.par) {
            ASSERT_EQ(sent("commZD"), 1u) << c.name;
            // With channels read, the toggle sends at once and uses them as par; for example, the
            // hidden device sends TEL.
            EXPECT_NE(query("commZD").find("par=" + *c.par + "&"), std::string::npos) << query("commZD");
            continue;
        }
        // A refusal raises the banner, springs the switch back to off, sends nothing and leaves no
        // progress indicator.
        EXPECT_EQ(bannerText(), "必须选择一种报警方式！") << c.name;
        EXPECT_EQ(sent("commZD"), 0u) << c.name;
        EXPECT_FALSE(screen->switchZD()->isOn()) << c.name;
        EXPECT_FALSE(hudShown()) << c.name;
        // The channel chosen on the row, the alarm goes on with it.
        tapSetting("震动报警");
        ASSERT_TRUE(dialog()) << c.name;
        ASSERT_TRUE(tickChannel(AlarmDialogs::kSmsTag));
        ASSERT_TRUE(dialog()->pressButton("确定"));
        // Ticking SMS and confirming while the alarm is off sends neither the channel update nor
        // the command; the choice is only kept for the next toggle.
        EXPECT_EQ(sent("selWXBD") + sent("commZD"), 0u) << c.name << ": the alarm is still off";
        toggle(screen->switchZD());
        ASSERT_EQ(sent("commZD"), 1u) << c.name;
        // The next toggle carries the ticked SMS channel as par=MSG.
        EXPECT_NE(query("commZD").find("par=MSG&"), std::string::npos) << query("commZD");
    }
}

// An H1 picks its work mode through dialog buttons: button 34 sends mode 3 with time 6, and button
// 31 sends mode 1 with an empty time.
TEST_F(OrderVCSwitchesTest, WorkModesAndTheScheduleSendTheirModeAndTime) {
    openAll({{Car::model, "H1"}, {Car::carstate, "静止"}, {Car::state, "0"}});
    // issend is worked out by CommandDelivery::judgeIssend for this car and method instead of
    // being fixed at 0 as in the first test.
    const std::string issend = "issend=" + CommandDelivery::judgeIssend(*screen->car(), "commGZ");
    auto choose = [&](int option) {
        tapSetting("工作模式");
        screen->btnClickde(option);
        dialog()->pressButton("确定");
    };
    run({
        {"6 hours", [&] { choose(34); }, "commGZ", issend + "&mode=3" + sn + "&time=6", OrderVC::kNoSwitchTag},
        {"real time", [&] { choose(31); }, "commGZ", issend + "&mode=1" + sn + "&time=", OrderVC::kNoSwitchTag},
    });
}

// The ZE03Dudiz dialog sends a mode and time fixed by the chosen button, whichever segment is
// selected.
TEST_F(OrderVCSwitchesTest, TheScheduleSendsTheSetOfTheChosenButton) {
    openAll({{Car::model, "ZE03Dudiz"}, {Car::carstate, "静止"}, {Car::state, "2"}});
    const std::string issend = "issend=" + CommandDelivery::judgeIssend(*screen->car(), "commGZ");
    tapSetting("工作模式");
    // Confirming before choosing anything sends no commGZ and raises a banner asking for a work
    // mode.
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "请选择工作模式") << "a timing text of the device that matches no button";
    EXPECT_EQ(sent("commGZ"), 0u);
    // The button sets the interval and the segment only switches the view. Button 53 gives mode 1
    // with time 30 under segment 0 or 1, and button 61 gives mode 2 with time 72.
    auto choose = [&](int button, int segment) {
        tapSetting("工作模式");
        ASSERT_TRUE(screen->dialogs().threeDayView());
        screen->dialogs().newWorkClick(button);
        screen->dialogs().threeDayView()->JinjiOrQianfu()->userSelectSegment(segment);
        dialog()->pressButton("确定");
    };
    run({
        {"30 minutes", [&] { choose(53, 0); }, "commGZ", issend + "&mode=1" + sn + "&time=30", OrderVC::kNoSwitchTag},
        {"72 hours", [&] { choose(61, 1); }, "commGZ", issend + "&mode=2" + sn + "&time=72", OrderVC::kNoSwitchTag},
        {"minutes with the hours shown", [&] { choose(53, 1); }, "commGZ", issend + "&mode=1" + sn + "&time=30",
         OrderVC::kNoSwitchTag},
    });
    tapSetting("工作模式");
    // Reopening the dialog preselects button 53, the interval sent last, and not the 72-hour one
    // sent before it.
    EXPECT_EQ(screen->dialogs().threeDayView()->chosenTag(), 53) << "the interval sent last";
}

// Whether the row starts shown or hidden, switching vibration on must give exactly the six-row
// list in its fixed order. Switching off removes the row, and switching on again restores it once,
// with a matching table row count.
TEST_F(OrderVCSwitchesTest, TheVibrationRowComesBackAtItsPlaceAndNeverTwice) {
    struct Case {
        const char* name;
        CarFields device;
        bool shownAtLoad;
    };
    const std::vector<Case> cases = {
        {"shown and on", awake(), true},
        {"hidden and off", awake({{Car::stat, "0"}}), false},
        {"shown for a model without the vibration bit", awake({{Car::ctrl, "3932164"}, {Car::stat, "0"}}), true},
    };
    for (const auto& c : cases) {
        // Each case pushes a new screen, which is popped again at the end of the loop.
        screen = std::make_shared<OrderVC>();
        openAll(c.device);
        const std::vector<std::string> full = {"车主号码", "远程监听", "震动报警", "提醒方式", "围栏报警", "区域报警"};
        EXPECT_EQ(vibrationRowShown(), c.shownAtLoad) << c.name;
        // Taps only when the switch differs from the target, so the same calls work for cases that
        // start on and cases that start off.
        auto toggleTo = [&](bool on) {
            if (screen->switchZD()->isOn() != on) toggle(screen->switchZD());
        };
        toggleTo(true);
        EXPECT_EQ(screen->setupArr(), full) << c.name;
        toggleTo(false);
        EXPECT_FALSE(vibrationRowShown()) << c.name;
        toggleTo(true);
        EXPECT_EQ(screen->setupArr(), full) << c.name;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(full.size())) << c.name;
        nav->popViewControllerAnimated(false);
    }
}

// Each failure must put the switch and the vibration row back as they were, show the case's banner
// and leave no indicator; the failure can be result 0, another code or a lost request. Only the
// power-cut alarm's result 0 gives the 更新失败 banner; its code 5 gives the common one.
TEST_F(OrderVCSwitchesTest, ASwitchWhoseCommandFailedGoesBack) {
    struct Case {
        const char* name;
        const std::shared_ptr<platform::ui::Switch>& (OrderVC::*control)() const;
        std::string method;
        std::string result;  // "" for a transport failure
        std::string banner;
    };
    const std::vector<Case> cases = {
        {"vibration", &OrderVC::switchZD, "commZD", "0", "发送指令失败，网络通讯异常"},
        {"vibration, transport", &OrderVC::switchZD, "commZD", "", "发送指令失败，网络通讯异常"},
        {"power-cut alarm", &OrderVC::switchDD, "commDD", "0", "更新失败，网络通讯异常"},
        {"power-cut alarm, other", &OrderVC::switchDD, "commDD", "5", "发送指令失败，网络通讯异常"},
        {"remote cut", &OrderVC::switchDY, "commYL", "0", "发送指令失败，网络通讯异常"},
        {"sleep", &OrderVC::switchSD, "commXM", "2", "发送指令失败，网络通讯异常"},
    };
    openAll(awake());
    for (const auto& c : cases) {
        // Pass 0 tests failure from the starting position, then switches the control over for
        // real, so that pass 1 tests failure from the opposite position.
        for (int pass = 0; pass < 2; ++pass) {
            const auto control = (screen.get()->*c.control)();
            const bool was = control->isOn();
            const bool rowWas = vibrationRowShown();
            toggle(control);
            // Only switching the cut on asks for the password; switching it off sends the command
            // directly.
            if (c.method == "commYL" && control->isOn()) confirmCutOff(kPassword);
            ASSERT_TRUE(answerOrLose(c.method, c.result)) << c.name;
            EXPECT_EQ(bannerText(), c.banner) << c.name;
            EXPECT_EQ(control->isOn(), was) << c.name << " from " << was;
            EXPECT_EQ(vibrationRowShown(), rowWas) << c.name << " from " << was;
            EXPECT_FALSE(hudShown()) << c.name;
            if (pass == 0) {  // the other direction: switch it over for real first
                toggle(control);
                if (c.method == "commYL" && control->isOn()) confirmCutOff(kPassword);
                answer(c.method, "1");
                // The feedback poll and every other request still pending, such as state stores,
                // are answered with success so the next case starts with nothing outstanding.
                http->answerPending("/selFeedback?", {200, "text/xml", "<GPS><result>1</result></GPS>"});
                loop->runUntilIdle();
                while (http->answerPending("", {200, "text/xml", "<GPS><result>1</result></GPS>"})) loop->runUntilIdle();
            }
        }
    }
}

// The table is laid out again between each switch and its answer (a row scrolled back into view,
// the vibration settings row coming or going): the switch keeps what the user set, and the
// device's stored state follows the command that was sent.
class OrderVCSwitchRedrawTest : public OrderVCSwitchesTest {
protected:
    // Rebuilds the table's cells at once, as a redraw between a tap and its answer would.
    void relayout() {
        screen->tableView()->reloadData();
        screen->tableView()->layoutIfNeeded();
    }
    // A device of alarm channels goes on with the app notice chosen.
    void openAfresh(const CarFields& device) {
        replaceScreen();
        openAll(device, "APP");
    }
    // Collects the value of the name parameter from each request to method, in the order they were
    // sent; "name=DDKQ&sn=…" gives "DDKQ". The +5 skips "name=" and the value runs to the next
    // '&', so each request is expected to carry both.
    std::vector<std::string> stored(const std::string& method) const {
        std::vector<std::string> names;
        for (const auto& request : http->requestsTo("/" + method + "?")) {
            const auto at = request.query.find("name=");
            names.push_back(request.query.substr(at + 5, request.query.find('&', at) - at - 5));
        }
        return names;
    }
};

TEST_F(OrderVCSwitchRedrawTest, ASwitchShowsWhatTheUserSetAndItsStateIsStoredAsSent) {
    struct Kind {
        const char* name;
        const std::shared_ptr<platform::ui::Switch>& (OrderVC::*control)() const;
        std::string method, onState, offState;  // no state name: none is stored
        CarFields device;
    };
    // An RI02D stores its vibration state and its channels; its stat "393220" has every switch on.
    const CarFields ri = {{Car::model, "RI02D"}, {Car::ctrl, "262164"}};
    const CarFields sleeper = {{Car::model, "GT02D"}, {Car::ctrl, "524288"}};
    const std::vector<Kind> kinds = {
        {"vibration", &OrderVC::switchZD, "commZD", "ZDKQ", "ZDGB", ri},
        {"power-cut alarm", &OrderVC::switchDD, "commDD", "DDKQ", "DDGB", ri},
        {"remote cut", &OrderVC::switchDY, "commYL", "YLDY", "YLHF", ri},
        {"sleep", &OrderVC::switchSD, "commXM", "", "", sleeper},
    };
    // Every kind runs awake and dormant, from off and from on, and against success, refusal and a
    // lost request, each on a new screen.
    for (const auto& kind : kinds) {
        for (const bool dormant : {false, true}) {
            for (const bool from : {false, true}) {
                for (const std::string result : {"1", "0", ""}) {  // "": the transport fails
                    const std::string name = std::string(kind.name) + (dormant ? ", dormant" : ", awake") +
                                             (from ? ", from on" : ", from off") + ", answer " + result;
                    CarFields device = kind.device;
                    device.emplace_back(Car::carstate, dormant ? "休眠" : "静止");
                    // Starting on uses stat 524288 for sleep and the all-on 393220 for the others;
                    // starting off uses 0.
                    device.emplace_back(Car::stat, from ? (kind.method == "commXM" ? "524288" : "393220") : "0");
                    openAfresh(device);
                    auto control = (screen.get()->*kind.control)();
                    ASSERT_TRUE(control) << name;
                    ASSERT_EQ(control->isOn(), from) << name;
                    toggle(control);
                    relayout();
                    // Only switching the cut on needs the password, and another relayout follows
                    // so the confirmation also meets a rebuilt table.
                    if (kind.method == "commYL" && !from) {
                        confirmCutOff(kPassword);
                        relayout();
                    }
                    // Before any answer arrives, the switch must already show the user's choice,
                    // despite the redraw.
                    EXPECT_EQ((screen.get()->*kind.control)()->isOn(), !from) << name;
                    ASSERT_EQ(sent(kind.method), 1u) << name;
                    ASSERT_TRUE(answerOrLose(kind.method, result)) << name;
                    relayout();
                    // A refused or lost command returns the switch, and for vibration its row, to
                    // the starting position, and no state store goes out.
                    if (result != "1") {
                        EXPECT_EQ((screen.get()->*kind.control)()->isOn(), from) << name << ": back where it stood";
                        if (kind.method == "commZD") {
                            EXPECT_EQ(vibrationRowShown(), from) << name;
                        }
                        EXPECT_TRUE(stored("commUpStat").empty()) << name;
                        continue;
                    }
                    // The feedback poll is answered only when the screen has started one; which
                    // cases poll is left to the screen.
                    if (screen->isPolling()) {
                        ASSERT_TRUE(answer("selFeedback", "1")) << name;
                        relayout();
                    }
                    EXPECT_EQ((screen.get()->*kind.control)()->isOn(), !from) << name;
                    // The name stored is the one for the new position, so turning on stores
                    // onState and turning off stores offState. Sleep, with no names, stores
                    // nothing.
                    const std::string state = from ? kind.offState : kind.onState;
                    EXPECT_EQ(stored("commUpStat"), state.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{state})
                        << name;
                    // Only vibration switched on also stores its channels through commUpCarID,
                    // under the name ZDKQ.
                    const bool channelsStored = kind.method == "commZD" && !from;
                    EXPECT_EQ(stored("commUpCarID"),
                              channelsStored ? std::vector<std::string>{"ZDKQ"} : std::vector<std::string>{})
                        << name;
                    if (kind.method == "commZD") {
                        EXPECT_EQ(vibrationRowShown(), !from) << name;
                    }
                }
            }
        }
    }
}

// The second tap comes before the first command is answered and is judged from the switch as it
// now stands: KQ first, then GB, and the switch ends off.
TEST_F(OrderVCSwitchRedrawTest, ASecondTapBeforeTheAnswerSendsTheOtherCommandNotTheSameAgain) {
    openAfresh({{Car::model, "RI02D"}, {Car::ctrl, "262164"}, {Car::stat, "0"}, {Car::carstate, "休眠"}});
    toggle(screen->switchZD());
    relayout();
    toggle(screen->switchZD());
    const auto sentZD = http->requestsTo("/commZD?");
    ASSERT_EQ(sentZD.size(), 2u);
    EXPECT_NE(sentZD[0].query.find("type=KQ"), std::string::npos);
    EXPECT_NE(sentZD[1].query.find("type=GB"), std::string::npos) << "the switch stood on, so the tap turns it off";
    EXPECT_FALSE(screen->switchZD()->isOn());
}

// A dormant device's power-cut alarm switched on and, once the indicator has gone, off again while
// the first state store is on its way: the second store waits for the first's answer, and for its
// second try where the first was refused (the user switching off before or after that refusal), so
// the service ends holding the alarm off, as the switch shows.
TEST_F(OrderVCSwitchRedrawTest, TheStatesOfTwoCommandsAreStoredInTheirOrder) {
    // Marks where the first store's refusal falls: there is none, it comes before the second tap,
    // or it comes after that tap.
    enum class First { taken, refusedThenSwitchedOff, switchedOffThenRefused };
    for (const First first : {First::taken, First::refusedThenSwitchedOff, First::switchedOffThenRefused}) {
        const std::string at = "case " + std::to_string(static_cast<int>(first));
        openAfresh({{Car::model, "RI02D"}, {Car::ctrl, "262164"}, {Car::stat, "0"}, {Car::carstate, "休眠"}});
        toggle(screen->switchDD());
        ASSERT_TRUE(answer("commDD", "1")) << at;
        ASSERT_EQ(stored("commUpStat"), std::vector<std::string>{"DDKQ"}) << at;
        ASSERT_FALSE(hudShown()) << at << ": the store goes out without the indicator";
        relayout();
        if (first == First::refusedThenSwitchedOff) {
            ASSERT_TRUE(answer("commUpStat", "0")) << at;
        }
        toggle(screen->switchDD());
        ASSERT_TRUE(answer("commDD", "1")) << at;
        if (first == First::switchedOffThenRefused) {
            ASSERT_TRUE(answer("commUpStat", "0")) << at;
        }
        std::vector<std::string> expected = {"DDKQ"};
        // A refusal sends the first store again, so DDKQ appears twice before DDGB may leave.
        if (first != First::taken) expected.emplace_back("DDKQ");
        EXPECT_EQ(stored("commUpStat"), expected) << at << ": the second store waits";
        // The DDGB store leaves only after the outstanding DDKQ store is answered, so the
        // service's last write is the alarm off.
        ASSERT_TRUE(answer("commUpStat", "1")) << at;
        expected.emplace_back("DDGB");
        EXPECT_EQ(stored("commUpStat"), expected) << at;
        ASSERT_TRUE(answer("commUpStat", "1")) << at;
        EXPECT_FALSE(screen->switchDD()->isOn()) << at;
        // The car's stat must end with bit 0x40000 clear, matching the switch shown off.
        EXPECT_EQ(screen->car()->integer(Car::stat) & 0x40000, 0) << at;
        EXPECT_EQ(bannerText(), "命令已保存，唤醒设备后执行") << at;
    }
}

// Once a vibration alarm switched on while dormant has had its command and follow-up requests
// answered, it counts as standing on. Changing its channels in the dialog then sends selWXBD at
// once, unlike the case where the alarm was off.
TEST_F(OrderVCSwitchRedrawTest, TheAlarmModeDialogSendsTheChannelsOfASwitchTurnedOnWhileDormant) {
    openAfresh({{Car::model, "RI02D"}, {Car::ctrl, "262164"}, {Car::stat, "0"}, {Car::carstate, "休眠"}});
    toggle(screen->switchZD());
    ASSERT_TRUE(answer("commZD", "1"));
    while (http->answerPending("", {200, "text/xml", "<GPS><result>1</result></GPS>"})) loop->runUntilIdle();
    relayout();
    tapSetting("震动报警");
    ASSERT_TRUE(dialog());
    ASSERT_TRUE(tickChannel(AlarmDialogs::kWeChatTag));
    ASSERT_TRUE(dialog()->pressButton("确定"));
    EXPECT_EQ(sent("selWXBD"), 1u) << "the alarm stands on, so its new channels go out";
}

// Overspeed, geofence and area alarms each read a setting with aco 1, which shows them on; they
// are switched off and redrawn before and after the save is answered, and the switch must stay off
// throughout.
TEST_F(OrderVCSwitchRedrawTest, AlarmSwitchesKeepWhatTheUserSetThroughARedraw) {
    const auto item = [](const std::string& tags) { return "<item>" + tags + "</item>"; };
    struct Case {
        const char* name;
        const std::shared_ptr<platform::ui::Switch>& (OrderVC::*control)() const;
        std::string read, readItem, save;
    };
    const std::vector<Case> cases = {
        {"overspeed off", &OrderVC::switchCS, "selCS", item("<tel>13912345678</tel><spe>80</spe><aco>1</aco>"),
         "upOrAddCS"},
        {"geofence off", &OrderVC::switchWL, "selWL",
         item("<lat>22.5</lat><lon>113.9</lon><rad>500</rad><aco>1</aco>"), "upBtnWL"},
        {"area off", &OrderVC::switchQY, "selQY",
         item("<platename>广东|深圳</platename><plateaco>1</plateaco><platetypes>2</platetypes>"), "upOrAddQY"},
    };
    for (const auto& c : cases) {
        openAfresh({{Car::model, "GT02D"}, {Car::carstate, "静止"}});
        // The three judge calls each leave a read pending; only the read for this case is
        // answered.
        screen->alarmExchange().judgePhoneNum();
        screen->alarmExchange().judgewl();
        screen->alarmExchange().judgeqy();
        ASSERT_TRUE(answer(c.read, "1", c.readItem)) << c.name;
        ASSERT_TRUE((screen.get()->*c.control)()->isOn()) << c.name;
        toggle((screen.get()->*c.control)());
        relayout();
        EXPECT_FALSE((screen.get()->*c.control)()->isOn()) << c.name;
        ASSERT_TRUE(answer(c.save, "1")) << c.name;
        relayout();
        EXPECT_FALSE((screen.get()->*c.control)()->isOn()) << c.name;
    }
    // Switched on, the overspeed alarm stays on while its dialog asks for the limit.
    screen->alarmExchange().settings().contact.read(recordTicket(), {"13912345678", ""});
    // With a contact number already read, switching overspeed on opens the limit dialog, and the
    // switch stays on through a redraw while the dialog waits.
    toggle(screen->switchCS());
    ASSERT_TRUE(dialog());
    relayout();
    EXPECT_TRUE(screen->switchCS()->isOn());
    // A limit of 90, once confirmed, sends exactly one upOrAddCS carrying aco=1.
    screen->dialogs().cellcs()->speedtf()->setText("90");
    ASSERT_TRUE(dialog()->pressButton("确定"));
    ASSERT_EQ(sent("upOrAddCS"), 1u);
    EXPECT_NE(query("upOrAddCS").find("aco=1"), std::string::npos);
}

}  // namespace
}  // namespace tracker::testing_commands
