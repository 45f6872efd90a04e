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

// The overspeed, contact and area saves tell the service whether it holds the record they add or
// update, as the service is known to hold it: from the newest read, or held once a save was taken.
class OrderVCRecordFlagsTest : public OrderVCFixture {
protected:
    ~OrderVCRecordFlagsTest() override {
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        platform::ui::Toast::clear();
    }
    // The screen with every row built; its opening's reads of the records are still on their way.
    void openWaiting() {
        replaceScreen();
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        open(kPlain);
        answer("selWL", "0");
        answer("selCheckedZD", "0");
        buildEveryRow();
    }
    bool sends(const std::string& method, const std::string& part) const {
        return sent(method) > 0 && query(method).find(part) != std::string::npos;
    }
    AlarmSettings& settings() { return screen->alarmExchange().settings(); }

    void storeContact() {
        tapRow(0, "提醒方式");
        screen->dialogs().cell()->phoneLabel()->setText("13800138000");
        ASSERT_TRUE(topDialog()->pressButton("确定"));
    }
    void overspeedOn() {
        screen->switchCS()->userToggle();
        screen->dialogs().cellcs()->speedtf()->setText("30");
        ASSERT_TRUE(topDialog()->pressButton("确定"));
    }

    // A save of one record, the read that tells whether the service holds it, and its flag.
    struct Save {
        const char* name;
        std::string read, method, flag;
        std::function<void()> make;
        std::function<bool()> putBack;  // whether the value the save changed stands as before it
        bool faultHolds;                // whether the read answering a fault tells the record held
    };
    std::vector<Save> saves() {
        return {
            {"contact", "selCS", "remindME", "isexist", [this] { storeContact(); },
             [this] { return settings().contact.value().tel.empty(); }, true},
            {"overspeed", "selCS", "upOrAddCS", "iscs",
             [this] {
                 // A contact the screen knows, while the service has not said whether it holds one.
                 settings().contact.read(recordTicket(), {"13800138000", ""});
                 overspeedOn();
             },
             [this] { return !screen->switchCS()->isOn() && screen->speedLabel()->text() != "30km/h"; }, true},
            {"area", "selQY", "upOrAddQY", "isqy", [this] { screen->alarmExchange().areaChoice("上海", "上海", ""); },
             [this] { return screen->qyAlarmLab()->text().empty(); }, false},
        };
    }
};

TEST_F(OrderVCRecordFlagsTest, ASaveBeforeTheReadTellsWaitsForItUnderItsHud) {
    for (const auto& save : saves()) {
        for (const std::string stored : {"0", "1"}) {
            const std::string at = std::string(save.name) + ", stored " + stored;
            openWaiting();
            save.make();
            EXPECT_EQ(sent(save.method), 0u) << at;
            EXPECT_TRUE(hudShown()) << at;
            ASSERT_TRUE(answer(save.read, stored)) << at;
            ASSERT_TRUE(sends(save.method, save.flag + "=" + stored + "&")) << at;
            ASSERT_TRUE(answer(save.method, "1")) << at;
            EXPECT_EQ(bannerText(), "更新成功") << at;
            EXPECT_FALSE(hudShown()) << at;
        }
    }
}

// A read asked before a save answers "none stored" after the service took the save, in either
// order of the two answers: the next save updates.
TEST_F(OrderVCRecordFlagsTest, AReadOfOldStateLeavesTheRecordASaveAdded) {
    struct Pair {
        const char* name;
        std::string read, first, second;
        std::function<void()> make, makeNext;
        std::string firstFlag, nextFlag;
    };
    const std::vector<Pair> pairs = {
        {"contact, then overspeed", "selCS", "remindME", "upOrAddCS", [this] { storeContact(); },
         [this] { overspeedOn(); }, "isexist=0&", "iscs=1&"},
        {"area, then another", "selQY", "upOrAddQY", "upOrAddQY",
         [this] { screen->alarmExchange().areaChoice("上海", "上海", ""); },
         [this] { screen->alarmExchange().areaChoice("北京", "北京", ""); }, "isqy=0&", "isqy=1&"},
    };
    for (const auto& pair : pairs) {
        for (const bool readFirst : {true, false}) {
            const std::string at = std::string(pair.name) + (readFirst ? ", read first" : ", save first");
            openWaiting();
            ASSERT_TRUE(answer(pair.read, "0")) << at;
            screen->viewWillAppear(false);
            pair.make();
            ASSERT_TRUE(sends(pair.first, pair.firstFlag)) << at << ": " << query(pair.first);
            // The two answers in the order of the case.
            for (const bool read : {readFirst, !readFirst}) {
                ASSERT_TRUE(read ? answer(pair.read, "0") : answer(pair.first, "1")) << at;
            }
            pair.makeNext();
            ASSERT_TRUE(sends(pair.second, pair.nextFlag)) << at << ": " << query(pair.second);
        }
    }
}

// Two saves of a record the service does not hold, the second made while the first, which adds
// it, is on its way: the second waits and then updates what the first added, or adds in its place
// where the first was refused.
TEST_F(OrderVCRecordFlagsTest, ASecondSaveWaitsForTheFirstThatAddsTheRecord) {
    struct Pair {
        const char* name;
        std::string read, first, second;
        std::function<void()> make, makeNext;
        std::string flag;
    };
    const std::vector<Pair> pairs = {
        {"contact, then overspeed", "selCS", "remindME", "upOrAddCS", [this] { storeContact(); },
         [this] { overspeedOn(); }, "iscs"},
        {"area, then another", "selQY", "upOrAddQY", "upOrAddQY",
         [this] { screen->alarmExchange().areaChoice("上海", "上海", ""); },
         [this] { screen->alarmExchange().areaChoice("北京", "北京", ""); }, "isqy"},
    };
    for (const auto& pair : pairs) {
        for (const bool taken : {true, false}) {
            const std::string at = std::string(pair.name) + (taken ? ", first taken" : ", first refused");
            openWaiting();
            ASSERT_TRUE(answer(pair.read, "0")) << at;
            pair.make();
            ASSERT_EQ(sent(pair.first), 1u) << at;
            pair.makeNext();
            EXPECT_EQ(sent(pair.second), pair.first == pair.second ? 1u : 0u) << at << ": the add is on its way";
            ASSERT_TRUE(answer(pair.first, taken ? "1" : "0")) << at;
            ASSERT_TRUE(sends(pair.second, pair.flag + (taken ? "=1&" : "=0&"))) << at << ": " << query(pair.second);
        }
    }
}

// A lost read tells nothing, nor does an area read that answers a fault: the save waiting for it
// fails as a refused save does, and the next try asks again.
TEST_F(OrderVCRecordFlagsTest, AReadThatTellsNothingFailsTheWaitingSave) {
    for (const auto& save : saves()) {
        for (const std::string end : {"", "500", "9"}) {  // "": lost
            if (!end.empty() && save.faultHolds) continue;
            const std::string at = std::string(save.name) + ", read " + (end.empty() ? "lost" : end);
            openWaiting();
            save.make();
            ASSERT_TRUE(answerOrLose(save.read, end)) << at;
            EXPECT_EQ(sent(save.method), 0u) << at;
            EXPECT_FALSE(hudShown()) << at;
            EXPECT_EQ(bannerText(), "发送指令失败，网络通讯异常") << at;
            EXPECT_TRUE(save.putBack()) << at;

            save.make();
            EXPECT_EQ(sent(save.read), 2u) << at << ": asked again";
            ASSERT_TRUE(answer(save.read, "1")) << at;
            EXPECT_TRUE(sends(save.method, save.flag + "=1&")) << at;
        }
    }
}

// The overspeed read answering a fault has answered: the save waiting for it goes out, telling the
// service it holds the alarm record, and a save made later sends the same without asking again.
TEST_F(OrderVCRecordFlagsTest, AnAlarmReadAnsweringAFaultHoldsTheRecordAndTheSaveGoesOut) {
    for (const auto& save : saves()) {
        if (!save.faultHolds) continue;
        for (const std::string fault : {"500", "9"}) {
            for (const bool waiting : {true, false}) {
                const std::string at = std::string(save.name) + ", " + fault + (waiting ? ", save waiting" : ", save after");
                openWaiting();
                if (waiting) save.make();
                ASSERT_TRUE(answer(save.read, fault)) << at;
                if (!waiting) save.make();
                EXPECT_EQ(sent(save.read), 1u) << at;
                ASSERT_TRUE(sends(save.method, save.flag + "=1&")) << at;
                ASSERT_TRUE(answer(save.method, "1")) << at;
                EXPECT_EQ(bannerText(), "更新成功") << at;
                EXPECT_FALSE(hudShown()) << at;
            }
        }
    }
}

// An area read that answers a fault after one that found the area, or none, leaves what that one
// found: the save updates, or adds.
TEST_F(OrderVCRecordFlagsTest, AnAreaReadAnsweringAFaultKeepsWhatAnEarlierOneFound) {
    for (const std::string found : {"0", "1"}) {
        openWaiting();
        ASSERT_TRUE(answer("selQY", found)) << found;
        screen->viewWillAppear(false);
        ASSERT_TRUE(answer("selQY", "500")) << found;
        screen->alarmExchange().areaChoice("上海", "上海", "");
        EXPECT_EQ(sent("selQY"), 2u) << found << ": not asked again";
        EXPECT_TRUE(sends("upOrAddQY", "isqy=" + found + "&")) << found << ": " << query("upOrAddQY");
    }
}

}  // namespace
}  // namespace tracker::testing_commands
