/*
 * Drives HomeVC, the device list, through taps on its rows, bottom-bar tags and navigation items,
 * and checks which screen the navigation controller ends up showing and which toast, banner or
 * alert appears. Each test pushes the list with the fixture's open and answers its waiting list
 * request with scripted XML. It then acts on the UI and inspects the stack depth and top
 * controller. A depth of 2 means only the root and the list are on the stack. Parameterized suites
 * tabulate refusals by device status, select-all prompts by count, refusals of tracking and replay
 * without a chosen row, and the replay screen by model.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HomeVCTestFixture.h"
#include "accounts/SearchVC.h"
#include "app/CustomTabBar.h"
#include "replay/GT03DHistoryMapVC.h"
#include "replay/HistoryVC.h"
#include "tracking/MonitorVC.h"
#include "tracking/TrackingVC.h"

namespace tracker::testing_home {
namespace {

using platform::ui::IndexPath;

// Shared helpers for tests that open the list and tap through it.
class HomeVCNavigation : public HomeVCFixture {
protected:
    // Pushes the list with no handed cars and answers its first list request with these devices
    // under result "1", so the rows exist before any tap.
    void openWith(const std::vector<Device>& devices, std::optional<std::string> wxbd = std::nullopt) {
        open(0, std::move(wxbd));
        answerList(devices);
    }
    // Taps through the driver so the list's own selection handling runs; false means the driver
    // could not perform the tap.
    bool tapRow(int row) { return driver().selectRow({0, row}, home->homeTable()); }
    // True only when exactly this one row is selected; no selection, or several rows, gives false.
    bool rowSelected(int row) {
        return home->homeTable()->indexPathsForSelectedRows() == std::vector<IndexPath>{{0, row}};
    }
    // Root plus list is 2; each pushed screen adds one.
    std::size_t depth() const { return nav->viewControllers().size(); }
};

// One carstate and its expected outcome after the tap: a toast, an alert with a given tag, or
// neither, and whether the row ends up unselected.
struct StatusCase {
    const char* carstate;
    std::optional<std::string> toast;
    int alertTag;  // 0: none
    bool deselected;
};

// Names each instance by its carstate in gtest output.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.carstate; }

class HomeVCRowStatus : public HomeVCNavigation, public testing::WithParamInterface<StatusCase> {};

// Every status here is refused, so depth must stay 2. When an alert shows, its single button is
// pressed first, so the selection is checked only after the alert is gone.
TEST_P(HomeVCRowStatus, RefusesTheDeviceAndOpensNothing) {
    openWith({{"甲", GetParam().carstate}});
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(toastText(), GetParam().toast);
    auto alert = topAlert();
    // With no alert the tag is read as 0, matching the cases that expect none.
    EXPECT_EQ(alert ? alert->tag() : 0, GetParam().alertTag);
    if (alert) {
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
        alert->pressButton("确定");
    }
    EXPECT_EQ(rowSelected(0), !GetParam().deselected);
    EXPECT_EQ(depth(), 2u);
}

// The last two statuses leave the row highlighted; the first four clear it.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HomeVCRowStatus,
    testing::Values(StatusCase{"待机未上线", "待机未上线，暂时不能定位", 0, true},
                    StatusCase{"设备已过期", std::nullopt, HomeVC::kExpiredAlertTag, true},
                    StatusCase{"电压不符", "您查询的终端电压不符，请联系卖家，以便继续享受我们的服务", 0, true},
                    StatusCase{"在线未定位", std::nullopt, HomeVC::kNoFixAlertTag, true},
                    StatusCase{"离线未定位", "离线未定位，待机子上先后查询", 0, false},
                    StatusCase{"潜伏未定位", "潜伏未定位，待机子上先后查询", 0, false}));

// The model decides the screen: "VE03V+" opens TrackingVC directly, while the other two open the
// CustomTabBar container with the whole list.
TEST_F(HomeVCNavigation, OpensTrackingOrTheTabContainerByModel) {
    openWith({{"甲", "行驶", "VE03V+"}, {"乙", "静止", "ZU02REDAR"}, {"丙", "离线", "新RI02D电动车"}}, "1");

    ASSERT_TRUE(tapRow(0));
    auto tracking = std::dynamic_pointer_cast<TrackingVC>(nav->topViewController());
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->car(), home->homeList()[0]);
    EXPECT_EQ(tracking->version(), "v0");
    // listAnswer builds each sn as its prefix plus the row index; row 0 gives "358000000000" and
    // version "v0".
    EXPECT_EQ(tracking->sn(), "358000000000");
    EXPECT_EQ(tracking->wxbd(), "1");
    EXPECT_EQ(tracking->userID1(), kUserId);
    EXPECT_TRUE(tracking->homeList().empty());
    EXPECT_TRUE(home->homeTable()->indexPathsForSelectedRows().empty());
    // After the pop a new list request is waiting, as answerList asserts; answering it keeps the
    // rows current before the next tap.
    nav->popViewControllerAnimated(false);
    answerList({{"甲", "行驶", "VE03V+"}, {"乙", "静止", "ZU02REDAR"}, {"丙", "离线", "新RI02D电动车"}});

    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(tapRow(row));
        auto tabs = std::dynamic_pointer_cast<CustomTabBar>(nav->topViewController());
        ASSERT_NE(tabs, nullptr);
        // The row index is converted to size_t to index homeList.
        EXPECT_EQ(tabs->car(), home->homeList()[static_cast<std::size_t>(row)]);
        EXPECT_EQ(tabs->userID1(), kUserId);
        EXPECT_EQ(tabs->homeList(), home->homeList());
        EXPECT_EQ(tabs->homeOrlogin(), 1);
        nav->popViewControllerAnimated(false);
        answerList({{"甲", "行驶", "VE03V+"}, {"乙", "静止", "ZU02REDAR"}, {"丙", "离线", "新RI02D电动车"}});
    }
}

// An answer of result "1" with no devices raises the bind prompt. "绑定设备" pushes the add-device
// screen; after the return, a new answer prompts again. "暂不绑定" keeps the list, and from then on
// the monitor and search tags show banners instead of acting.
TEST_F(HomeVCNavigation, AnAccountWithoutDevicesIsPromptedToBindOne) {
    open(0);
    answerList("1", 0);
    auto prompt = topAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title(), "绑定提示");
    EXPECT_EQ(prompt->message(), "您目前还没有绑定设备，请先绑定设备");
    ASSERT_TRUE(prompt->pressButton("绑定设备"));
    EXPECT_EQ(topClass(), "InsterDeviceVC");
    nav->popViewControllerAnimated(false);

    // Popping back sends a new list request, and its empty answer prompts again.
    answerList("1", 0);
    topAlert()->pressButton("暂不绑定");
    EXPECT_EQ(depth(), 2u);
    ASSERT_TRUE(driver().tapTag(HomeVC::kMonitorTag));
    EXPECT_EQ(bannerText(), "添加设备后才能进行多车监控哦！");
    EXPECT_FALSE(home->isEditing());
    // Text is filled in so the refusal comes from the empty list, not from an empty search field.
    home->searchTF()->setText("甲");
    ASSERT_TRUE(driver().tapTag(HomeVC::kSearchTag));
    EXPECT_EQ(bannerText(), "请您先添加设备");
    EXPECT_EQ(depth(), 2u);
}

// Declining the prompt after two empty answers sets isBinding. A later answer that brings devices,
// or a sort answer that does, must still let rows open.
TEST_F(HomeVCNavigation, AnyAnswerThatBringsDevicesLetsTheirRowsOpen) {
    open(0);
    for (int i = 0; i < 2; ++i) {
        // The first pass answers the request sent by open; later passes need a pull to send a new
        // one.
        if (i > 0) pullToRefresh();
        answerList("0", 0);
        ASSERT_TRUE(topAlert()->pressButton("暂不绑定"));
    }
    ASSERT_TRUE(home->isBinding());
    // The account's first device was added: a pull brings it and the rows open.
    pullToRefresh();
    answerList("1", 3);
    ASSERT_EQ(shownRows(), 3);
    ASSERT_TRUE(tapRow(2));
    EXPECT_EQ(topClass(), "TrackingVC");
    // The tracking screen's own requests end before the list asks again.
    while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        loop->runUntilIdle();
    }
    nav->popViewControllerAnimated(false);
    // With devices present, the monitor tag now enters selection instead of showing a banner.
    ASSERT_TRUE(driver().tapTag(HomeVC::kMonitorTag));
    EXPECT_TRUE(home->isEditing());
    home->cancelEditing();

    // A sort that finds devices clears the flag as well.
    answerList("1", 0);
    ASSERT_TRUE(topAlert()->pressButton("暂不绑定"));
    // "排序" sends the sort request to the service host set in the fixture; its SOAP answer carries
    // two terminals, which become the rows.
    ASSERT_TRUE(driver().tapText("排序"));
    ASSERT_TRUE(http->answerPending("127.0.0.1:8080", {200, "text/xml", sortAnswer(terminalList({"甲", "乙"}))}));
    loop->runUntilIdle();
    ASSERT_EQ(shownRows(), 2);
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(topClass(), "TrackingVC");
}

// The bar is hidden before the push, so the test shows that the list shows it itself, with no back
// button.
TEST_F(HomeVCNavigation, ShowsTheBarTheLoginHidWithoutAWayBack) {
    nav->setNavigationBarHidden(true);
    open();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(home->navigationItem().hidesBackButton());
    EXPECT_EQ(driver().title(), "设备列表");
}

// An empty search field gives a banner and pushes nothing; typed text opens SearchVC with that
// text. The add-device and about tags each push their screen.
TEST_F(HomeVCNavigation, BottomBarAndSearchOpenTheirScreens) {
    openWith({{"甲"}});
    ASSERT_TRUE(driver().tapTag(HomeVC::kSearchTag));
    EXPECT_EQ(bannerText(), "请输入终端名");
    EXPECT_EQ(depth(), 2u);

    ASSERT_TRUE(driver().typeText(home->searchTF(), "粤B"));
    ASSERT_TRUE(driver().tapTag(HomeVC::kSearchTag));
    auto search = std::dynamic_pointer_cast<SearchVC>(nav->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->searchText(), "粤B");
    nav->popViewControllerAnimated(false);
    // The search screen goes, and its search and indicator with it.
    search.reset();

    // Each pair is a bottom-bar tag and the class name it should push.
    for (auto [tag, screen] :
         {std::pair{HomeVC::kAddDeviceTag, "InsterDeviceVC"}, std::pair{HomeVC::kAboutTag, "AboutVC"}}) {
        ASSERT_TRUE(driver().tapTag(tag));
        EXPECT_EQ(topClass(), screen);
        nav->popViewControllerAnimated(false);
    }
}

// Helpers for the multi-select monitor mode of the list.
class HomeVCMonitor : public HomeVCNavigation {
protected:
    // Both the list's editing flag and the table's must be on, or the later taps would open
    // screens instead of ticking rows.
    void startSelection() {
        ASSERT_TRUE(driver().tapTag(HomeVC::kMonitorTag));
        ASSERT_TRUE(home->isEditing());
        ASSERT_TRUE(home->homeTable()->isEditing());
    }
    // Right bar item titles, in their order on the bar.
    std::vector<std::string> rightItems() const {
        std::vector<std::string> titles;
        for (const auto& item : home->navigationItem().rightBarButtonItems()) titles.push_back(item->title());
        return titles;
    }
    // Looks through the right items first, then the left item, and fails with the item's name when
    // neither matches.
    void press(const char* item) {
        for (const auto& right : home->navigationItem().rightBarButtonItems()) {
            if (right->title() == item) return right->press();
        }
        auto left = home->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(left && left->title() == item) << item;
        left->press();
    }
};

// Device count and the expected result of select-all; each instance sets either an alert message
// or a banner, never both.
struct SelectAllCase {
    int devices;
    std::optional<std::string> message;
    std::optional<std::string> banner;
};

void PrintTo(const SelectAllCase& c, std::ostream* os) { *os << c.devices << " devices"; }

class HomeVCSelectAll : public HomeVCMonitor, public testing::WithParamInterface<SelectAllCase> {};

// Select-all turns table editing off at once, whatever follows. With 0 devices (result "500") it
// gives a banner. With 8 or 9 it gives a monitor-all alert whose message depends on the count.
TEST_P(HomeVCSelectAll, AsksByTheNumberOfDevices) {
    open();
    // A failed answer keeps the empty handed list without the no-devices state.
    answerList(GetParam().devices == 0 ? listAnswer("500", {}) : listAnswer("1", fleet(GetParam().devices)));
    loop->advance(std::chrono::seconds(2));  // the answer's banner goes
    startSelection();
    EXPECT_EQ(home->navigationItem().leftBarButtonItem()->title(), "取消");
    EXPECT_EQ(rightItems(), (std::vector<std::string>{"确定", "全选"}));
    press("全选");
    EXPECT_FALSE(home->homeTable()->isEditing());
    EXPECT_EQ(bannerText(), GetParam().banner);
    auto alert = topAlert();
    // With no alert the message is read as nullopt, matching the banner-only case.
    EXPECT_EQ(alert ? alert->message() : std::nullopt, GetParam().message);
    if (!alert) return;
    EXPECT_EQ(alert->tag(), HomeVC::kMonitorAllAlertTag);
    EXPECT_EQ(alert->title(), "温馨提示：");
    // "取消" there leaves the selection altogether.
    alert->pressButton("取消");
    EXPECT_FALSE(home->isEditing());
    // Leaving selection puts the right items back to sort alone.
    EXPECT_EQ(rightItems(), std::vector<std::string>{"排序"});
    EXPECT_EQ(depth(), 2u);
}

// Eight devices get the count in the question; nine get the general warning instead.
INSTANTIATE_TEST_SUITE_P(Counts, HomeVCSelectAll,
                         testing::Values(SelectAllCase{0, std::nullopt, "没有可监控设备!"},
                                         SelectAllCase{8, "您选择了8辆车，确定进行全部监控吗？", std::nullopt},
                                         SelectAllCase{9, "您确定要监控全部设备吗？信息量太多会延长您的等待...",
                                                       std::nullopt}));

// Confirming select-all pushes MonitorVC with the whole homeList and ends selection.
TEST_F(HomeVCMonitor, ConfirmingAllOpensTheMonitorWithEveryDevice) {
    openWith(fleet(9));
    startSelection();
    press("全选");
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    auto monitor = std::dynamic_pointer_cast<MonitorVC>(nav->topViewController());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->moitorCars(), home->homeList());
    EXPECT_FALSE(home->isEditing());
}

// Confirming with nothing ticked only shows a banner. Ticks on rows 0, 2, 3 and 2 leave rows 0 and
// 3, so the alert asks about 2 cars. Cancelling keeps both ticks and selection; adding row 4 and
// confirming sends rows 0, 3 and 4. Depth 3 is root, list and monitor.
TEST_F(HomeVCMonitor, TickedDevicesAreConfirmedOrTickingGoesOn) {
    openWith(fleet(5));
    startSelection();
    press("确定");
    EXPECT_EQ(bannerText(), "请选择你所要监控的车辆!");

    for (int row : {0, 2, 3, 2}) ASSERT_TRUE(tapRow(row));  // the second tap on row 2 unticks it
    press("确定");
    auto alert = topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), HomeVC::kMonitorTickedAlertTag);
    EXPECT_EQ(alert->message(), "您选择了2辆车，确定进行监控吗？");
    alert->pressButton("取消");
    EXPECT_TRUE(home->isEditing());

    ASSERT_TRUE(tapRow(4));
    press("确定");
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    auto monitor = std::dynamic_pointer_cast<MonitorVC>(nav->topViewController());
    ASSERT_NE(monitor, nullptr);
    const auto& shown = home->homeList();
    // The monitored cars follow row order, not tick order.
    EXPECT_EQ(monitor->moitorCars(), (std::vector{shown[0], shown[3], shown[4]}));
    EXPECT_FALSE(home->isEditing());
    EXPECT_EQ(depth(), 3u);
}

// A refused tap leaves row 0 highlighted. Entering selection clears it, so only the later tick on
// row 1 counts, and the count is 1.
TEST_F(HomeVCMonitor, StartsWithNothingTickedAfterARefusedTap) {
    openWith({{"甲", "离线未定位"}, {"乙"}});
    ASSERT_TRUE(tapRow(0));  // refused, and left highlighted
    ASSERT_TRUE(rowSelected(0));
    startSelection();
    EXPECT_TRUE(home->homeTable()->indexPathsForSelectedRows().empty());
    ASSERT_TRUE(tapRow(1));
    EXPECT_TRUE(rowSelected(1));
    press("确定");
    EXPECT_EQ(topAlert()->message(), "您选择了1辆车，确定进行监控吗？");
}

// Pushing and popping a bare controller makes the list appear again, which ends selection. It
// resets both editing flags and the bar items, so a tap after the reload opens tracking again.
TEST_F(HomeVCMonitor, EveryAppearanceEndsTheSelection) {
    openWith(fleet(3));
    startSelection();
    ASSERT_TRUE(tapRow(1));
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(home->isEditing());
    EXPECT_FALSE(home->homeTable()->isEditing());
    EXPECT_EQ(home->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(rightItems(), std::vector<std::string>{"排序"});
    // A tap now chooses the device again.
    answerList(fleet(3));
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(topClass(), "TrackingVC");
}

// Tracking and replay of the chosen row, asked for by tag or directly.
enum class Before { NothingChosen, NoDevices, RefusedRow, SelectionEnded };
// The first two kinds go through toolbarBtn with a tag; the other two call the intent methods
// directly.
enum class Ask { TrackTag, HistoryTag, IntentToTrack, IntentToHistory };

// Instance name, the state set up before asking, the kind of ask, and the expected banner.
struct ChosenRowRefusal {
    const char* name;
    Before before;
    Ask ask;
    const char* banner;
};

void PrintTo(const ChosenRowRefusal& c, std::ostream* os) { *os << c.name; }

class HomeVCChosenRowRefusal : public HomeVCNavigation, public testing::WithParamInterface<ChosenRowRefusal> {};

// Each setup leaves the list without a chosen row; asking for tracking or replay must then give
// the banner and push nothing. The banner texts differ by path, some with a full-width "！" and
// some without.
TEST_P(HomeVCChosenRowRefusal, OpensNothing) {
    const std::vector<Device> devices{{"甲"}, {"乙", "设备已过期"}};
    open(0);
    switch (GetParam().before) {
        case Before::NothingChosen:
            answerList(devices);
            break;
        case Before::NoDevices:
            answerList("1", 0);
            topAlert()->pressButton("暂不绑定");
            break;
        case Before::RefusedRow:
            // A refused row takes back the choice of the device still open above the list.
            answerList(devices);
            ASSERT_TRUE(tapRow(0));
            // Row 0 has pushed its tracking screen, so row 1, the expired device, is selected
            // through the delegate call directly; its alert is dismissed, and the refusal clears
            // the earlier choice.
            home->tableViewDidSelectRowAtIndexPath(*home->homeTable(), {0, 1});
            topAlert()->pressButton("确定");
            break;
        case Before::SelectionEnded:
            // Coming back into view forgets the chosen row.
            answerList(devices);
            ASSERT_TRUE(tapRow(0));
            nav->popViewControllerAnimated(false);
            answerList(devices);
            break;
    }
    // Depth is taken after setup, since the refused-row path leaves row 0's tracking screen on the
    // stack at depth 3.
    const std::size_t before = depth();
    switch (GetParam().ask) {
        case Ask::TrackTag:
            home->toolbarBtn(HomeVC::kTrackTag);
            break;
        case Ask::HistoryTag:
            home->toolbarBtn(HomeVC::kHistoryTag);
            break;
        case Ask::IntentToTrack:
            home->intentToTrack();
            break;
        case Ask::IntentToHistory:
            home->intentToHistory();
            break;
    }
    EXPECT_EQ(bannerText(), GetParam().banner);
    EXPECT_EQ(depth(), before);
}

// The lambda names each instance by its name field, so every name must be unique and a valid test
// name.
INSTANTIATE_TEST_SUITE_P(
    Refusals, HomeVCChosenRowRefusal,
    testing::Values(
        ChosenRowRefusal{"TrackTagBeforeAChoice", Before::NothingChosen, Ask::TrackTag, "请先选择车辆！"},
        ChosenRowRefusal{"HistoryTagBeforeAChoice", Before::NothingChosen, Ask::HistoryTag, "请先选择车辆！"},
        ChosenRowRefusal{"TrackBeforeAChoice", Before::NothingChosen, Ask::IntentToTrack, "请先选择车辆"},
        ChosenRowRefusal{"HistoryBeforeAChoice", Before::NothingChosen, Ask::IntentToHistory, "请先选择车辆"},
        ChosenRowRefusal{"TrackTagWithoutDevices", Before::NoDevices, Ask::TrackTag, "添加设备后才能进行跟踪哦!"},
        ChosenRowRefusal{"HistoryTagWithoutDevices", Before::NoDevices, Ask::HistoryTag,
                         "添加设备后才能回放行驶记录哦！"},
        ChosenRowRefusal{"TrackWithoutDevices", Before::NoDevices, Ask::IntentToTrack, "添加设备后才能进行跟踪哦！"},
        ChosenRowRefusal{"HistoryWithoutDevices", Before::NoDevices, Ask::IntentToHistory,
                         "添加设备后才能回放行驶记录哦！"},
        ChosenRowRefusal{"HistoryTagAfterARefusedRow", Before::RefusedRow, Ask::HistoryTag, "请先选择车辆！"},
        ChosenRowRefusal{"TrackTagAfterTheListReturns", Before::SelectionEnded, Ask::TrackTag, "请先选择车辆"},
        ChosenRowRefusal{"HistoryTagAfterTheListReturns", Before::SelectionEnded, Ask::HistoryTag,
                         "请先选择车辆"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device model and the class names expected for its row tap and for the history tag.
struct ReplayCase {
    const char* model;
    const char* tracking;
    const char* replay;
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.model; }

class HomeVCReplayByModel : public HomeVCNavigation, public testing::WithParamInterface<ReplayCase> {};

// Tapping row 1 opens the tracking screen for its model, and the history tag pushes the replay
// screen above it for the car just chosen. After the pop, the track tag pushes tracking again:
// root, list, first tracking and second tracking make depth 4.
TEST_P(HomeVCReplayByModel, TheChosenRowOpensForReplayAndTrackingAgain) {
    openWith({{"甲"}, {"乙", "行驶", GetParam().model}});
    ASSERT_TRUE(tapRow(1));
    ASSERT_EQ(topClass(), GetParam().tracking);
    const auto car = home->homeList()[1];

    home->toolbarBtn(HomeVC::kHistoryTag);
    ASSERT_EQ(topClass(), GetParam().replay);
    auto replay = nav->topViewController();
    EXPECT_EQ(replay->title(), "历史回放");
    if (auto history = std::dynamic_pointer_cast<HistoryVC>(replay)) {
        EXPECT_EQ(history->car(), car);
    } else {
        // topClass has already matched GT03DHistoryMapVC here, so the cast is non-null.
        EXPECT_EQ(std::dynamic_pointer_cast<GT03DHistoryMapVC>(replay)->car(), car);
    }
    nav->popViewControllerAnimated(false);

    home->toolbarBtn(HomeVC::kTrackTag);
    EXPECT_EQ(topClass(), GetParam().tracking);
    EXPECT_EQ(depth(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Models, HomeVCReplayByModel,
                         testing::Values(ReplayCase{"VE03V+", "TrackingVC", "GT03DHistoryMapVC"},
                                         ReplayCase{"ZE03Dudiz", "TrackingVC", "GT03DHistoryMapVC"},
                                         ReplayCase{"DU03RE", "TrackingVC", "GT03DHistoryMapVC"},
                                         // By equality: a longer name is an ordinary model here.
                                         ReplayCase{"DU03RE-S", "TrackingVC", "HistoryVC"},
                                         ReplayCase{"GT06", "TrackingVC", "HistoryVC"},
                                         ReplayCase{"ZU02REDAR", "CustomTabBar", "HistoryVC"}));

// With no HomeVC below, backToList pushes a new list carrying the given id, cars and wxbd; root,
// tracking and list give depth 3. With a list lower on the stack it pops one screen: from depth 5
// back to SearchVC at depth 4.
TEST_F(HomeVCNavigation, BackToListGoesBackWhenAListIsOnTheStack) {
    prefs->remove("UserID");  // else the new list takes the stored id
    auto cars = std::vector{std::make_shared<Car>(), std::make_shared<Car>()};
    // Opened straight after login: no list below, so a new one is pushed with the user's data.
    auto tracking = std::make_shared<TrackingVC>("v", "sn");
    nav->pushViewController(tracking, false);
    HomeVC::backToList(nav, "2002", cars, "1");
    auto list = std::dynamic_pointer_cast<HomeVC>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(depth(), 3u);
    EXPECT_EQ(list->userid(), "2002");
    EXPECT_EQ(list->homeList(), cars);
    EXPECT_EQ(list->wxbd(), "1");

    // A list further down: back one screen, to whatever is just below.
    nav->pushViewController(std::make_shared<SearchVC>("甲"), false);
    nav->pushViewController(std::make_shared<TrackingVC>("v", "sn"), false);
    HomeVC::backToList(nav, "2002", cars);
    EXPECT_EQ(topClass(), "SearchVC");
    EXPECT_EQ(depth(), 4u);
}

}  // namespace
}  // namespace tracker::testing_home
