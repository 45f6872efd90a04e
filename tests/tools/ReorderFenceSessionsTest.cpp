#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReorderSessionFixture.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing {
namespace {

// 宝马X5's geofence (stored, its alarm on) from its command screen and the editor, its saves
// sent close together under the stand-in's jitter.
class ReorderFenceSession : public ReorderSession {
protected:
    static constexpr const char* kTid = "2";

    std::string fenceHeld(const char* tag) const {
        const auto fence = service.fenceOf(kTid);
        if (!fence) return "";
        for (const auto& [name, value] : *fence) {
            if (name == tag) return value;
        }
        return "";
    }
    void watchTheFence() {
        alarm = watch("the fence alarm", {"upBtnWL", "upWL"}, "aco", [this] { return fenceHeld("aco"); });
        radius = watch("the fence radius", {"upWL"}, "rad", [this] { return fenceHeld("rad"); });
    }
    // From the device list: 宝马X5's tracking screen, then its command screen.
    void openCommandScreen() {
        command("row 宝马X5");
        wait(2);
        command("tap @orderButton");
        wait(2);
    }
    // The fence alarm switch wants a contact to reach.
    void storeAContact() {
        command("row 0.1");
        command("type 手机号码 13800138000");
        command("alert 确定");
        wait(2);
    }
    std::shared_ptr<WeilanMapVC> editor() const { return std::dynamic_pointer_cast<WeilanMapVC>(top()); }
    // Logged in, on 宝马X5's command screen with a contact stored, the fence watched.
    void readyTheFence() {
        logIn();
        openCommandScreen();
        storeAContact();
        watchTheFence();
    }
    // Saves the open editor with `metres` as its radius.
    void saveTheRadius(const std::string& metres) {
        choose(radius, metres);
        command("slide slider " + metres);
        command("tap wl_save.png");
    }
    // Leaves for the device list and opens the command screen again: it reads everything anew.
    void reopenCommandScreen() {
        command("back");
        command("back");
        wait(1);
        openCommandScreen();
    }
    // The command screen's fence row shows the alarm the service holds, and so does the editor's
    // radius; both are the user's last choice.
    void expectTheFenceShownAsHeld(const std::string& aco, const std::string& rad) {
        EXPECT_EQ(fenceHeld("aco"), aco) << "the service keeps the user's last alarm choice\n" << transcript.str();
        EXPECT_EQ(fenceHeld("rad"), rad) << "the service keeps the user's last radius\n" << transcript.str();
        reopenCommandScreen();
        expectShown(std::string("<") + (fenceHeld("aco") == "1" ? "on" : "off") + " #6>",
                    "the reopened switch shows the alarm the service holds");
        command("row 0.2");
        wait(2);
        ASSERT_TRUE(editor()) << transcript.str();
        EXPECT_EQ(std::to_string(editor()->radius()), fenceHeld("rad")) << "the reopened editor shows the held radius";
    }

    std::shared_ptr<Watch> alarm;
    std::shared_ptr<Watch> radius;
};

// The alarm switched off on the command screen, then the editor opened at once and saved: the
// editor sends the alarm the user last set, whichever of the switch's save and the editor's read
// reaches the service first.
TEST_P(ReorderFenceSession, AlarmSwitchedOffThenTheEditorSaved) {
    readyTheFence();
    choose(alarm, "0");
    command("tap #6");
    command("row 0.2");
    wait(2);
    ASSERT_TRUE(editor()) << transcript.str();
    choose(radius, "2000");
    command("slide slider 2000");
    command("tap wl_save.png");
    wait(4);
    expectTheFenceShownAsHeld("0", "2000");
}

// The alarm switched off and on again at once: two saves of one record in flight together. The
// command screen is left at once for the tracking screen, whose command button opens a new one
// while the saves are on their way: once they are taken, that screen shows them too.
TEST_P(ReorderFenceSession, AlarmSwitchedOffAndOnAgainAtOnce) {
    readyTheFence();
    choose(alarm, "0");
    command("tap #6");
    choose(alarm, "1");
    command("tap #6");
    command("back");
    command("tap @orderButton");
    wait(4);
    expectShown("<on #6>", "the command screen opened while the saves were out shows the alarm taken last");
    expectTheFenceShownAsHeld("1", "1000");
}

// The editor saved, left at once and opened again, and saved with another radius while the first
// save is still on its way.
TEST_P(ReorderFenceSession, EditorSavedTwiceInQuickSuccession) {
    readyTheFence();
    command("row 0.2");
    wait(2);
    saveTheRadius("2000");
    command("back");
    command("row 0.2");
    until([this] { return editor() && editor()->weilan().has_value(); }, "the reopened editor's fence");
    saveTheRadius("3000");
    wait(5);
    expectTheFenceShownAsHeld("1", "3000");
}

// The editor saved, and saved again with another radius without leaving, while the first save is
// on its way: the second follows the first, and only it tells its outcome and closes the editor.
TEST_P(ReorderFenceSession, EditorSavedTwiceWithoutLeaving) {
    readyTheFence();
    command("row 0.2");
    wait(2);
    saveTheRadius("2000");
    saveTheRadius("3000");
    EXPECT_TRUE(editor()) << "the editor stays for its last save\n" << transcript.str();
    wait(5);
    EXPECT_FALSE(editor()) << "the last save, taken, closes the editor\n" << transcript.str();
    expectTheFenceShownAsHeld("1", "3000");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderFenceSession, ::testing::ValuesIn(reorderSeeds()), seedName);

}  // namespace
}  // namespace tracker::testing
