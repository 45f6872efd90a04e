/*
 * Checks that a late read of the service's alarm settings, carrying the state from before a user's
 * change, never undoes that change on the command screen, and that a refused or lost save puts the
 * old values back. openStored opens the screen on a stored contact, fence and area. Unless told
 * otherwise, it then makes the screen appear again, so three fresh reads wait unanswered. run
 * walks one Pair through each of the three points at which the held read can answer relative to
 * the save. Each Pair gives the change, the save it must send and a check that runs once both
 * answers are in.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OrderVCFixture.h"
#include "commands/Chaosucell.h"
#include "commands/SpeedCell.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"

namespace tracker::testing_commands {
namespace {

const CarFields kPlain = {{Car::model, "GT02D"}, {Car::carstate, "静止"}, {Car::t_id, "7"}};

std::string item(const std::string& tags) { return "<item>" + tags + "</item>"; }

// The settings tab of a device whose alarm settings the service holds: the opening's reads are
// answered, then the screen comes back (its reads go out again) and the user changes a value
// while a read of old state is held back. Its answer comes at one of three points of the save.
class OrderVCLateAnswersTest : public OrderVCFixture {
protected:
    // Where the held read's answer falls against the save: before finish sends the save, between
    // sending it and its answer, or after its answer.
    enum class ReadAnswers { beforeTheSaveGoesOut, beforeTheSavesAnswer, afterTheSavesAnswer };
    // run walks these in this order, each on a freshly opened screen.
    static constexpr ReadAnswers kOrders[] = {ReadAnswers::beforeTheSaveGoesOut, ReadAnswers::beforeTheSavesAnswer,
                                              ReadAnswers::afterTheSavesAnswer};
    static const char* name(ReadAnswers order) {
        switch (order) {
            case ReadAnswers::beforeTheSaveGoesOut: return "read before the save goes out";
            case ReadAnswers::beforeTheSavesAnswer: return "read before the save's answer";
            case ReadAnswers::afterTheSavesAnswer: return "read after the save's answer";
        }
        // Reached only for a value outside the three enumerators.
        return "";
    }

    // Runs before OrderVCFixture's destructor, which then fails every request still waiting.
    ~OrderVCLateAnswersTest() override {
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        platform::ui::Toast::clear();
    }
    // Opens the screen on what the service stores and builds every row; then, `again`, the screen
    // appears again and its three reads wait.
    void openStored(const std::string& cs, const std::string& wl, const std::string& qy, bool again = true) {
        // A new session for each round, so nothing from a previous order or case carries over.
        replaceScreen();
        // A banner left by the previous round is hidden, so each round's bannerText check sees
        // only its own.
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        open(kPlain);
        answer("selCS", "1", cs);
        answer("selWL", "1", wl);
        answer("selQY", "1", qy);
        answer("selCheckedZD", "0");
        buildEveryRow();
        // Appearing again sends the reads once more. They wait, and run answers the held one with
        // the opening's state.
        if (again) screen->viewWillAppear(false);
    }
    bool sends(const std::string& method, const std::string& part) const {
        return sent(method) > 0 && query(method).find(part) != std::string::npos;
    }
    // The settings the screen's alarm exchange holds now, read after a change to see whether it
    // stuck or was put back.
    const AlarmSettings& settings() { return screen->alarmExchange().settings(); }

    // A user's change of one value while `read` of old state is held back.
    struct Pair {
        const char* name;
        std::string cs, wl, qy;  // what the service stores at the opening
        std::string read;        // the read held back; it answers with the state of the opening
        std::function<void()> begin;   // the user's change
        std::function<void()> finish;  // what then sends the save, if anything
        std::string save, sentPart;
        std::function<void(const std::string&)> check;  // after both answers
    };
    void run(const Pair& pair) {
        for (const ReadAnswers order : kOrders) {
            const std::string at = std::string(pair.name) + ", " + name(order);
            openStored(pair.cs, pair.wl, pair.qy);
            // The held read answers with what was stored at the opening: qy for "selQY", wl for
            // "selWL", cs for "selCS".
            const std::string old = pair.read == "selCS" ? pair.cs : pair.read == "selWL" ? pair.wl : pair.qy;
            pair.begin();
            if (order == ReadAnswers::beforeTheSaveGoesOut) {
                // Asserting on answer also proves the read was still waiting, since answer returns
                // false when no request matched.
                ASSERT_TRUE(answer(pair.read, "1", old)) << at;
            }
            // Switches and area choices send their save at once and leave finish null; dialog
            // changes need a confirm first.
            if (pair.finish) pair.finish();
            // sends looks only at the newest request to the save method.
            ASSERT_TRUE(sends(pair.save, pair.sentPart)) << at << ": " << (sent(pair.save) ? query(pair.save) : "");
            if (order == ReadAnswers::beforeTheSavesAnswer) {
                ASSERT_TRUE(answer(pair.read, "1", old)) << at;
            }
            // The service accepts the save with result 1 in every order.
            ASSERT_TRUE(answer(pair.save, "1")) << at;
            if (order == ReadAnswers::afterTheSavesAnswer) {
                ASSERT_TRUE(answer(pair.read, "1", old)) << at;
            }
            pair.check(at);
        }
    }
};

// Stored items: the contact has limit 60 with its alarm off, both fences have radius 500, and the
// area 广东|深圳 has its alarm off.
const std::string kContact = item("<tel>13800138000</tel><spe>60</spe><aco>0</aco>");
const std::string kFenceOn = item("<lat>22.5</lat><lon>113.9</lon><rad>500</rad><aco>1</aco>");
const std::string kFenceOff = item("<lat>22.5</lat><lon>113.9</lon><rad>500</rad><aco>0</aco>");
const std::string kAreaOff = item("<platename>广东|深圳</platename><plateaco>0</plateaco><platetypes>2</platetypes>");

TEST_F(OrderVCLateAnswersTest, AReadOfOldStateNeverUndoesTheOverspeedAlarmOrItsLimit) {
    run({"overspeed on", kContact, kFenceOff, kAreaOff, "selCS",
         [this] {
             // The toggle brings up the limit dialog, whose field takes 30. Its confirm in finish
             // sends the save.
             screen->switchCS()->userToggle();
             screen->dialogs().cellcs()->speedtf()->setText("30");
         },
         [this] { ASSERT_TRUE(topDialog()->pressButton("确定")); }, "upOrAddCS", "aco=1&iscs=1",
         [this](const std::string& at) {
             EXPECT_TRUE(sends("upOrAddCS", "spe=30")) << at;
             EXPECT_TRUE(screen->switchCS()->isOn()) << at;
             EXPECT_EQ(screen->speedLabel()->text(), "30km/h") << at;
             // Off again: the limit the user set goes with it.
             screen->switchCS()->userToggle();
             // This off save is never answered; the fixture's teardown fails it. Its limit is the
             // user's 30, not the stored 60.
             EXPECT_TRUE(sends("upOrAddCS", "aco=0&iscs=1")) << at;
             EXPECT_TRUE(sends("upOrAddCS", "spe=30")) << at;
         }});
}

TEST_F(OrderVCLateAnswersTest, AReadOfOldStateNeverUndoesTheAlarmContact) {
    // This fence item carries only its alarm flag.
    run({"new contact", kContact, item("<aco>0</aco>"), kAreaOff, "selCS",
         [this] {
             tapRow(0, "提醒方式");
             screen->dialogs().cell()->phoneLabel()->setText("13700137000");
             ASSERT_TRUE(topDialog()->pressButton("确定"));
         },
         nullptr, "remindME", "tel=13700137000",
         [this](const std::string& at) {
             // contact is a std::optional, and value() throws std::bad_optional_access if the
             // exchange holds none.
             EXPECT_EQ(settings().contact.value().tel, "13700137000") << at;
             tapRow(0, "提醒方式");
             EXPECT_EQ(screen->dialogs().cell()->phoneLabel()->text(), "13700137000") << at;
             topDialog()->close();
             // A first fence is saved with the contact: the one the user set.
             screen->alarmExchange().loadPhoneandemail2();
             EXPECT_TRUE(sends("remindME", "tel=13700137000&")) << at << ": " << query("remindME");
             // Two remindME saves: the user's own and the one sent with the first fence.
             EXPECT_EQ(sent("remindME"), 2u) << at;
         }});
}

TEST_F(OrderVCLateAnswersTest, AReadOfOldStateNeverUndoesTheAreaAlarmAndTheNextAreaKeepsIt) {
    // platename is the URL-encoded UTF-8 of the stored name 广东|深圳, separator included.
    run({"area on", kContact, kFenceOff, kAreaOff, "selQY", [this] { screen->switchQY()->userToggle(); },
         nullptr, "upOrAddQY", "plateaco=1&platename=%E5%B9%BF%E4%B8%9C%7C%E6%B7%B1%E5%9C%B3",
         [this](const std::string& at) {
             EXPECT_TRUE(screen->switchQY()->isOn()) << at;
             // The label shows the name without its | separator.
             EXPECT_EQ(screen->qyAlarmLab()->text(), "广东深圳") << at;
             // A new area chosen while the alarm is on is saved with plateaco=1 kept.
             screen->alarmExchange().areaChoice("上海", "上海", "");
             EXPECT_TRUE(sends("upOrAddQY", "plateaco=1&platename=%E4%B8%8A%E6%B5%B7%7C%E4%B8%8A%E6%B5%B7")) << at;
             ASSERT_TRUE(answer("upOrAddQY", "1"));
             EXPECT_TRUE(screen->switchQY()->isOn()) << at;
             // The label is expected as 上海 for the pair 上海, 上海, while the request carries 上海|上海.
             EXPECT_EQ(screen->qyAlarmLab()->text(), "上海") << at;
         }});
}

TEST_F(OrderVCLateAnswersTest, AChosenAreaStandsAgainstAReadOfTheOldArea) {
    // The choice is made while the alarm is off, so its save carries plateaco=0.
    run({"area chosen", kContact, kFenceOff, kAreaOff, "selQY",
         [this] { screen->alarmExchange().areaChoice("上海", "上海", ""); }, nullptr, "upOrAddQY",
         "plateaco=0&platename=%E4%B8%8A%E6%B5%B7%7C%E4%B8%8A%E6%B5%B7",
         [this](const std::string& at) {
             EXPECT_EQ(screen->qyAlarmLab()->text(), "上海") << at;
             screen->switchQY()->userToggle();
             // Turning the alarm on after the old area's late read still sends the chosen name.
             EXPECT_TRUE(sends("upOrAddQY", "plateaco=1&platename=%E4%B8%8A%E6%B5%B7%7C%E4%B8%8A%E6%B5%B7")) << at;
         }});
}

TEST_F(OrderVCLateAnswersTest, TheGeofenceAlarmEndsAsSavedWhicheverAnswerComesFirst) {
    for (const bool storedOn : {true, false}) {
        // Each stored state is switched to its opposite: stored on sends aco=0, and stored off
        // sends aco=1.
        run({storedOn ? "fence alarm off" : "fence alarm on", kContact, storedOn ? kFenceOn : kFenceOff, kAreaOff,
             "selWL", [this] { screen->switchWL()->userToggle(); }, nullptr, "upBtnWL",
             storedOn ? "aco=0" : "aco=1", [this, storedOn](const std::string& at) {
                 EXPECT_EQ(bannerText(), "指令下发成功") << at;
                 // The switch ends opposite to what the held read reported.
                 EXPECT_EQ(screen->switchWL()->isOn(), !storedOn) << at;
             }});
    }
}

// The fence alarm on, switched off and on again before either answer: the second save waits for
// the first's. Both are refused: the switch ends on, as the service holds it, never on a value
// passed through on the way.
TEST_F(OrderVCLateAnswersTest, TwoRefusedFenceAlarmSavesLeaveTheSwitchAsTheServiceHoldsIt) {
    // again is false, so no read is held back here.
    openStored(kContact, kFenceOn, kAreaOff, false);
    ASSERT_TRUE(screen->switchWL()->isOn());
    screen->switchWL()->userToggle();
    screen->switchWL()->userToggle();
    // The path plus the start of the query picks out one save: aco=0& is the first tap's and
    // aco=1& the second's. Each is sent once.
    for (const std::string aco : {"aco=0&", "aco=1&"}) {
        ASSERT_EQ(http->requestsTo("/upBtnWL?" + aco).size(), 1u) << aco;
        // Result 0 refuses the save. The first refusal lets the waiting second save go out, and
        // after each refusal the switch shows on, as stored.
        ASSERT_TRUE(answer("upBtnWL", "0")) << aco;
        EXPECT_TRUE(screen->switchWL()->isOn()) << aco;
    }
    EXPECT_EQ(sent("upBtnWL"), 2u);
    EXPECT_EQ(bannerText(), "指令下发失败");
}

// A save refused or lost puts back every value it changed, shown where the user saw it change.
TEST_F(OrderVCLateAnswersTest, AFailedSavePutsBackEveryValueItChanged) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string save;
        std::function<void(const std::string&)> check;
    };
    // Each case changes one value from the opening's state: contact tel 13800138000, limit 60 with
    // its alarm off, and area 广东|深圳 with its alarm off.
    const std::vector<Case> cases = {
        {"area chosen", [this] { screen->alarmExchange().areaChoice("上海", "上海", ""); }, "upOrAddQY",
         [this](const std::string& at) {
             EXPECT_EQ(screen->qyAlarmLab()->text(), "广东深圳") << at;
             EXPECT_EQ(settings().area.value().name, "广东|深圳") << at;
             // A later save sends the area that was put back.
             screen->switchQY()->userToggle();
             EXPECT_TRUE(sends("upOrAddQY", "platename=%E5%B9%BF%E4%B8%9C%7C%E6%B7%B1%E5%9C%B3")) << at;
         }},
        {"area alarm on", [this] { screen->switchQY()->userToggle(); }, "upOrAddQY",
         [this](const std::string& at) { EXPECT_FALSE(screen->switchQY()->isOn()) << at; }},
        {"overspeed limit",
         [this] {
             // Section 1 holds the commands, and its overspeed row opens the limit dialog.
             tapRow(1, "超速报警");
             screen->dialogs().cellcs()->speedtf()->setText("90");
             ASSERT_TRUE(topDialog()->pressButton("确定"));
         },
         "upOrAddCS",
         [this](const std::string& at) {
             // 60 and off are the stored contact's spe and aco.
             EXPECT_EQ(screen->speedLabel()->text(), "60km/h") << at;
             EXPECT_FALSE(screen->switchCS()->isOn()) << at;
         }},
        {"alarm contact",
         [this] {
             tapRow(0, "提醒方式");
             screen->dialogs().cell()->phoneLabel()->setText("13700137000");
             ASSERT_TRUE(topDialog()->pressButton("确定"));
         },
         "remindME",
         [this](const std::string& at) { EXPECT_EQ(settings().contact.value().tel, "13800138000") << at; }},
    };
    for (const auto& c : cases) {
        // Result 500 is a refusal from the service, and the empty optional marks a save lost on
        // the way.
        for (const std::optional<std::string>& result : {std::optional<std::string>("500"), std::optional<std::string>()}) {
            const std::string at = std::string(c.name) + (result ? ", refused" : ", lost");
            openStored(kContact, kFenceOff, kAreaOff, false);
            c.change();
            // The change sent exactly one save.
            ASSERT_EQ(sent(c.save), 1u) << at;
            if (result) {
                ASSERT_TRUE(answer(c.save, *result)) << at;
            } else {
                // ConnectFailed loses the save without any answer.
                ASSERT_TRUE(http->answerPending("/" + c.save + "?",
                                                support::Answer::failing(platform::net::FailureKind::ConnectFailed)));
                loop->runUntilIdle();
            }
            // A refused save and a lost one end with the same network-failure banner.
            EXPECT_EQ(bannerText(), "发送指令失败，网络通讯异常") << at;
            c.check(at);
        }
    }
}

}  // namespace
}  // namespace tracker::testing_commands
