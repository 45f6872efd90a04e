/*
 * Checks how the commands screen builds its two sections of rows from the device's model, ctrl,
 * stat and other fields, and what a tap on each row opens. row looks a title up in setupArr for
 * section 0 or orderArr for section 1, so the tests name rows by title rather than by position.
 * tap clears dialogs and toasts first and then reports, in this order, a toast's text, a newly set
 * picker's tag, the topmost dialog's tag, or "nothing". Cases that need another device build a new
 * OrderVC and pop the stack to its root before opening it.
 */
#include <string>
#include <vector>

#include "OrderVCFixture.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "shared/SharedRecords.h"

namespace tracker::testing_commands {
namespace {

using platform::ui::IndexPath;

class OrderVCRowsTest : public OrderVCFixture {
protected:
    // A missing title fails the test but still returns an index, the list's size, which is one
    // past the last row.
    int row(int section, const std::string& title) const {
        const auto& titles = section == 0 ? screen->setupArr() : screen->orderArr();
        auto it = std::find(titles.begin(), titles.end(), title);
        EXPECT_NE(it, titles.end()) << title;
        return static_cast<int>(it - titles.begin());
    }
    // Taps a row and tells what it opened: a dialog's tag, "picker N" or "toast: ...".
    std::string tap(int section, const std::string& title) {
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        platform::ui::Toast::clear();
        // Kept to tell a picker made by this tap from one left by an earlier tap; the comparison
        // is by pointer, so a tap that reuses the same picker object reports no picker.
        const auto before = screen->pickview();
        screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {section, row(section, title)});
        // A toast wins over a picker or a dialog, so a row that shows both reports only the toast.
        if (auto toast = platform::ui::Toast::current()) return "toast: " + toast->text();
        if (screen->pickview() != before) return "picker " + std::to_string(screen->pickview()->tag());
        const auto dialogs = platform::ui::CustomDialog::visibleDialogs();
        return dialogs.empty() ? "nothing" : std::to_string(dialogs.back()->tag());
    }
};

TEST_F(OrderVCRowsTest, RowsShowTheirControlsAndStartingStates) {
    open({{Car::model, "RI02D"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}, {Car::comm, "138,139"}});
    // With these ctrl and stat values both sections keep their vibration rows; the next test's
    // values drop the vibration row from section 0.
    EXPECT_EQ(screen->setupArr(), (std::vector<std::string>{"车主号码", "震动报警", "提醒方式", "围栏报警", "区域报警"}));
    EXPECT_EQ(screen->orderArr(),
              (std::vector<std::string>{"震动报警", "断电报警", "设备重启", "超速报警", "围栏报警", "区域报警"}));
    auto table = screen->tableView();
    screen->tableView()->scrollToRowAtIndexPath({1, row(1, "设备重启")});
    EXPECT_TRUE(screen->switchZD()->isOn());
    auto restartCell = table->cellForRowAtIndexPath({1, row(1, "设备重启")});
    ASSERT_TRUE(restartCell);
    EXPECT_TRUE(platform::ui::UiDriver(window).findByTag(OrderVC::kRestartButtonTag));
    // judgeindex is 1 here, where the vibration row is shown; the next test expects the same value
    // without the row.
    EXPECT_EQ(screen->judgeindex(), 1);
    EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(OrderVCRowsTest, AChannelDeviceWithoutItsStateBitHidesTheVibrationRow) {
    open({{Car::model, "RI02D"}, {Car::ctrl, "16"}, {Car::stat, "4194304"}});
    EXPECT_EQ(screen->setupArr(), (std::vector<std::string>{"车主号码", "提醒方式", "围栏报警", "区域报警"}));
    EXPECT_EQ(screen->judgeindex(), 1) << "its place is kept for the switch";
    screen->tableView()->layoutIfNeeded();
    ASSERT_TRUE(screen->switchZD());
    EXPECT_FALSE(screen->switchZD()->isOn());
}

TEST_F(OrderVCRowsTest, ListenAndWorkRowsShowTheirTexts) {
    open({{Car::model, "H1"}, {Car::ctrl, "3145744"}, {Car::stat, "1048576"}, {Car::state, "2"}, {Car::XMtime, "6"}});
    ASSERT_TRUE(screen->monitorModeLab());
    EXPECT_EQ(screen->monitorModeLab()->text(), "仅车主号码监听");
    ASSERT_TRUE(screen->workingModeLab());
    EXPECT_EQ(screen->workingModeLab()->text(), "6小时更新一次");
}

TEST_F(OrderVCRowsTest, EachRowOpensWhatBelongsToIt) {
    open({{Car::model, "ZA03D"}, {Car::ctrl, "3145744"}, {Car::stat, "4194304"}});
    EXPECT_EQ(tap(0, "车主号码"), "199");
    EXPECT_EQ(tap(0, "远程监听"), "picker 3");
    // The listen row's tap also records commJT as the pending method, alongside showing picker 3.
    EXPECT_EQ(screen->pending().urls, "commJT");
    EXPECT_EQ(tap(0, "震动报警"), "201");
    EXPECT_EQ(tap(0, "休眠省电"), "picker 2");
    EXPECT_FALSE(screen->pickview()->superview() == nullptr) << "the last picker is up";
    EXPECT_EQ(tap(0, "提醒方式"), "2002");
    EXPECT_TRUE(screen->pickview()->superview() == nullptr) << "a settings tap takes the picker away";
    // The fence row needs a stored phone number or email first, and shows a toast instead of a
    // dialog while none is set.
    EXPECT_EQ(tap(0, "围栏报警"), "toast: 请先设置提醒方式中的手机号码或者电子邮箱");
    EXPECT_EQ(tap(1, "超速报警"), "2001");
    EXPECT_EQ(tap(1, "设备重启"), "nothing");
}

TEST_F(OrderVCRowsTest, TheAlarmModeDialogFollowsTheChannelTestAndTheSim) {
    struct Case {
        CarFields device;
        std::string tag;
    };
    const std::vector<Case> cases = {
        {{{Car::model, "RI02D"}, {Car::sim, "10640"}}, "203"},
        {{{Car::model, "RI02D"}, {Car::sim, "13800"}}, "202"},
        {{{Car::model, "908"}, {Car::version, "06"}, {Car::ctrl, "131088"}, {Car::stat, "8388608"}}, "202"},
        {{{Car::model, "GT02D"}, {Car::sim, "10640"}}, "201"},
    };
    // Cases run on one fixture, so each device gets a new OrderVC and a stack cut back to its
    // root, and no rows of the previous device remain.
    for (const auto& c : cases) {
        screen = std::make_shared<OrderVC>();
        nav->popToRootViewControllerAnimated(false);
        open(c.device);
        EXPECT_EQ(tap(0, "震动报警"), c.tag) << c.tag;
    }
}

// The dialog goes by the card the device has when the row is tapped: an IoT card's number
// replaced by an ordinary one, by an edit the service took or as a re-read of the device finds it.
TEST_F(OrderVCRowsTest, TheAlarmModeDialogFollowsANumberChangedSinceTheRowsWereBuilt) {
    for (const bool edited : {true, false}) {
        screen = std::make_shared<OrderVC>();
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();  // each case a new session
        open({{Car::model, "RI02D"}, {Car::sim, "10640"}});
        ASSERT_EQ(tap(0, "震动报警"), "203");
        // Both branches change only the device's sim, from the IoT card number to an ordinary one.
        // The edited branch makes the change on the shared record and confirms it. The other
        // branch re-reads the device through getInfoRefresh. In either case the same row tapped
        // again must give dialog 202, so the dialog follows the card at the time of the tap.
        if (edited) {
            auto& info = SharedRecords::device(kSn)->info();
            info.change({{Car::sim, "13800"}});
            info.confirm(recordTicket(), {{Car::sim, "13800"}});
        } else {
            screen->getInfoRefresh();
            // The re-read's answer carries one item with the same model and the new sim.
            ASSERT_TRUE(answer("selTerGZ", "1", "<item><model>RI02D</model><sim>13800</sim></item>"));
        }
        EXPECT_EQ(tap(0, "震动报警"), "202") << (edited ? "edited" : "re-read");
    }
}

}  // namespace
}  // namespace tracker::testing_commands
