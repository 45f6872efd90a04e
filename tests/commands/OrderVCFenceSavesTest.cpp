#include <memory>
#include <string>

#include "OrderVCFixture.h"
#include "platform/ui/Toast.h"
#include "shared/SharedRecords.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing_commands {
namespace {

const CarFields kDevice = {{Car::model, "GT02D"}, {Car::carstate, "静止"}, {Car::t_id, "7"}};
const std::string kContact = "<item><tel>13800138000</tel><spe>60</spe><aco>0</aco></item>";

// A stored fence and its alarm as a read of the service finds them.
std::string fence(bool alarmOn, int radius = 500) {
    return "<item><lat>22.5</lat><lon>113.9</lon><oldlat>22.49</oldlat><oldlon>113.89</oldlon><rad>" +
           std::to_string(radius) + "</rad><aco>" + (alarmOn ? "1" : "0") + "</aco></item>";
}

// The command screen of a device whose fence is stored with its alarm on, and the geofence editor
// its row opens. The alarm switch and the editor both save the fence; the service applies the
// saves in the order it gets them, so what it ends holding is what its last answered save sent.
class OrderVCFenceSavesTest : public OrderVCFixture {
protected:
    ~OrderVCFenceSavesTest() override { platform::ui::Toast::clear(); }

    void openStored() {
        replaceScreen();
        openOnTheStoredFence();
    }
    // Opens `screen` on the device, whose reads answer a stored contact and fence.
    void openOnTheStoredFence() {
        open(kDevice);
        answer("selCS", "1", kContact);
        answer("selWL", "1", fence(true));
        answer("selQY", "0");
        answer("selCheckedZD", "0");
        buildEveryRow();
    }
    // The geofence row reads the fence again and opens the editor, whose read waits too.
    std::shared_ptr<WeilanMapVC> openEditor() {
        tapRow(0, "围栏报警");
        loop->runUntilIdle();
        return std::dynamic_pointer_cast<WeilanMapVC>(nav->topViewController());
    }
    // Both reads of the fence, each served with `stored`.
    void answerFenceReads(const std::string& stored) {
        while (answer("selWL", "1", stored)) {
        }
    }
    void saveRadius(WeilanMapVC& editor, double radius) {
        editor.slider()->setValue(radius);
        editor.updateWeiLan();
        editor.saveWeilan();
        loop->runUntilIdle();
    }
    bool sends(const std::string& method, const std::string& part) const {
        return sent(method) > 0 && query(method).find(part) != std::string::npos;
    }
};

// The alarm switched off and the editor opened at once: the reads find the alarm still on, since
// the service has not applied the switch yet. Whichever comes first, the switch's answer or the
// reads', the editor's save sends the alarm off, and the switch stays off.
TEST_F(OrderVCFenceSavesTest, TheEditorSavesTheAlarmAsTheUserLastSwitchedIt) {
    for (const bool readsFirst : {true, false}) {
        const std::string at = readsFirst ? "reads answer first" : "switch answers first";
        openStored();
        screen->switchWL()->userToggle();
        ASSERT_TRUE(sends("upBtnWL", "aco=0&")) << at;
        auto editor = openEditor();
        ASSERT_TRUE(editor) << at;
        if (!readsFirst) {
            ASSERT_TRUE(answer("upBtnWL", "1")) << at;
        }
        answerFenceReads(fence(true));
        EXPECT_FALSE(screen->switchWL()->isOn()) << at;
        saveRadius(*editor, 2000);
        if (readsFirst) {
            EXPECT_EQ(sent("upWL"), 0u) << at << ": the fence waits for the switch's save";
            ASSERT_TRUE(answer("upBtnWL", "1")) << at;
        }
        EXPECT_EQ(bannerText(), "指令下发成功") << at;
        ASSERT_TRUE(sends("upWL", "aco=0&")) << at << ": " << query("upWL");
        EXPECT_TRUE(sends("upWL", "rad=2000&")) << at;
        ASSERT_TRUE(answer("upWL", "1")) << at;
        EXPECT_EQ(nav->topViewController(), screen) << at;
        EXPECT_FALSE(screen->switchWL()->isOn()) << at;
    }
}

// Whatever the editor saves with the service's consent is the alarm the service holds: the
// command screen's switch shows it.
TEST_F(OrderVCFenceSavesTest, TheSwitchShowsTheAlarmTheEditorFoundAndSaved) {
    openStored();
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    answerFenceReads(fence(false));
    EXPECT_FALSE(screen->switchWL()->isOn()) << "the newest read found the alarm off";
    saveRadius(*editor, 800);
    EXPECT_TRUE(sends("upWL", "aco=0&"));
    ASSERT_TRUE(answer("upWL", "1"));
    EXPECT_FALSE(screen->switchWL()->isOn());
}

// Off and on again before the first answer: the second save waits for the first's answer and
// then sends what the switch shows, so the service ends holding the alarm on. Each tells its
// outcome.
TEST_F(OrderVCFenceSavesTest, TwoQuickTapsOfTheSwitchReachTheServiceInTheirOrder) {
    openStored();
    screen->switchWL()->userToggle();
    screen->switchWL()->userToggle();
    ASSERT_EQ(sent("upBtnWL"), 1u) << "the second tap waits";
    EXPECT_TRUE(sends("upBtnWL", "aco=0&"));
    ASSERT_TRUE(answer("upBtnWL", "1"));
    EXPECT_EQ(bannerText(), "指令下发成功");
    platform::ui::Banner::current()->hide();
    ASSERT_EQ(sent("upBtnWL"), 2u);
    EXPECT_TRUE(sends("upBtnWL", "aco=1&"));
    ASSERT_TRUE(answer("upBtnWL", "1"));
    EXPECT_EQ(bannerText(), "指令下发成功");
    EXPECT_TRUE(screen->switchWL()->isOn());
}

// A fence saved, the editor left at once and opened again, and a new radius saved: the second
// save waits for the first, so the service ends holding the newer radius. The reopened editor
// starts from the save on its way, whether its read answers before or after that save's answer.
TEST_F(OrderVCFenceSavesTest, TwoEditorsSavesReachTheServiceInTheirOrder) {
    for (const bool readFirst : {true, false}) {
        const std::string at = readFirst ? "read first" : "first save answers first";
        openStored();
        auto first = openEditor();
        ASSERT_TRUE(first) << at;
        answerFenceReads(fence(true));
        saveRadius(*first, 2000);
        ASSERT_TRUE(sends("upWL", "rad=2000&")) << at;
        first->pop();
        loop->runUntilIdle();

        auto second = openEditor();
        ASSERT_TRUE(second && second != first) << at;
        if (!readFirst) {
            ASSERT_TRUE(answer("upWL", "1")) << at;
        }
        answerFenceReads(fence(true));
        EXPECT_EQ(second->radius(), 2000) << at;
        EXPECT_EQ(second->radiusLabel()->text(), "2000m") << at;
        saveRadius(*second, 3000);
        if (readFirst) {
            EXPECT_EQ(sent("upWL"), 1u) << at << ": the second save waits";
            ASSERT_TRUE(answer("upWL", "1")) << at;
        }
        ASSERT_EQ(sent("upWL"), 2u) << at;
        EXPECT_TRUE(sends("upWL", "rad=3000&")) << at;
        ASSERT_TRUE(answer("upWL", "1")) << at;
        EXPECT_EQ(platform::ui::Toast::current()->text(), "围栏设置成功") << at;
        EXPECT_EQ(nav->topViewController(), screen) << at;
    }
}

// A second command screen of the device opened over the first: the alarm switched on either shows
// on both, and so does its put-back when the service refuses it.
TEST_F(OrderVCFenceSavesTest, TwoCommandScreensOfOneDeviceBothFollowTheAlarmSwitch) {
    openStored();
    const auto first = screen;
    screen = std::make_shared<OrderVC>();
    openOnTheStoredFence();
    ASSERT_TRUE(first->switchWL()->isOn());
    screen->switchWL()->userToggle();
    EXPECT_FALSE(first->switchWL()->isOn());
    ASSERT_TRUE(answer("upBtnWL", "0"));
    EXPECT_TRUE(first->switchWL()->isOn());
    EXPECT_TRUE(screen->switchWL()->isOn());
}

// The session ends with a switch of the alarm on its way, a second one waiting behind it and the
// editor's fence save waiting too. Once the screens and the session's records are let go and the
// save on its way is never answered, nothing keeps the fence, its saves or the editor alive.
TEST_F(OrderVCFenceSavesTest, SavesLeftWaitingKeepNothingAlive) {
    openStored();
    screen->switchWL()->userToggle();
    screen->switchWL()->userToggle();
    ASSERT_EQ(sent("upBtnWL"), 1u);
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    answerFenceReads(fence(true));
    saveRadius(*editor, 2000);
    ASSERT_EQ(sent("upWL"), 0u) << "the fence waits behind the switch";

    const std::weak_ptr<DeviceFence> fenceLeft = SharedRecords::device(kSn)->fence();
    const std::weak_ptr<WeilanMapVC> editorLeft = editor;
    const std::weak_ptr<OrderVC> screenLeft = screen;
    editor.reset();
    screen = std::make_shared<OrderVC>();
    nav->popToRootViewControllerAnimated(false);
    loop->runUntilIdle();
    http = support::ScriptedHttp::install();
    SharedRecords::reset();
    loop->runUntilIdle();
    EXPECT_TRUE(fenceLeft.expired());
    EXPECT_TRUE(editorLeft.expired());
    EXPECT_TRUE(screenLeft.expired());
}

}  // namespace
}  // namespace tracker::testing_commands
