#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HomeVCTestFixture.h"
#include "accounts/HomeCustomCell.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/PullToRefreshView.h"
#include "service/form/GpsApiClient.h"
#include "shared/SharedRecords.h"

namespace tracker::testing_home {
namespace {

using platform::net::FailureKind;
using std::chrono::milliseconds;
using std::chrono::seconds;

class HomeVCList : public HomeVCFixture {};

TEST_F(HomeVCList, AsksForTheFirstPageWithACountGrowingByOnePagePerLoadMore) {
    open();
    answerList("1", 20);
    const std::string jm = GpsApiClient::jmWithFields({kUserId});
    auto first = queryOf(listRequests().front());
    EXPECT_EQ(first["vid"], kUserId);  // the stored id, not the handed one
    EXPECT_EQ(first["count"], "20");
    EXPECT_EQ(first["page"], "0");
    EXPECT_EQ(first["order"], "tname%20asc");
    EXPECT_EQ(first["search"], "");
    EXPECT_EQ(first["jm"], jm);

    // The gesture's request waits two seconds.
    ASSERT_TRUE(driver().loadMore(home->homeTable()));
    loop->advance(milliseconds(1999));
    EXPECT_EQ(listRequests().size(), 1u);
    loop->advance(milliseconds(1));
    ASSERT_EQ(listRequests().size(), 2u);
    EXPECT_FALSE(home->homeTable()->infiniteScrollingView()->isLoading());

    struct Step {
        const char* gesture;
        const char* count;
    };
    answerList("1", 25);
    for (const Step& step : {Step{"more", "60"}, Step{"pull", "60"}, Step{"more", "80"}}) {
        SCOPED_TRACE(step.gesture);
        if (std::string(step.gesture) == "more") {
            loadMore();
        } else {
            pullToRefresh();
        }
        EXPECT_EQ(lastCount(), step.count);
        EXPECT_EQ(queryOf(listRequests().back())["page"], "0");
        answerList("1", 25);
    }
    EXPECT_EQ(home->homeTable()->pullToRefreshView()->state(), platform::ui::PullToRefreshView::State::Stopped);

    // Coming back into view repeats the current count.
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(lastCount(), "80");
}

struct Step {
    enum Trigger { Appear, LoadMore, Pull } trigger;
    std::string result;
    int devices;
    int shown;
    std::optional<std::string> banner;
    std::optional<std::string> storedCount;
    bool prompt = false;
};

struct MergeCase {
    const char* name;
    int handed;
    std::optional<std::string> storedBefore;
    std::vector<Step> steps;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class HomeVCMerge : public HomeVCFixture, public testing::WithParamInterface<MergeCase> {};

TEST_P(HomeVCMerge, ReplacesTheShownListAndTellsWhenAllAreShown) {
    const auto& c = GetParam();
    if (c.storedBefore) prefs->set("count", *c.storedBefore);
    open(c.handed);
    int index = 0;
    for (const auto& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        if (step.trigger == Step::LoadMore) loadMore();
        if (step.trigger == Step::Pull) pullToRefresh();
        answerList(step.result, step.devices);
        EXPECT_EQ(shownRows(), step.shown);
        EXPECT_EQ(bannerText(), step.banner);
        EXPECT_EQ(prefs->get("count"), step.storedCount);
        auto alert = topAlert();
        EXPECT_EQ(alert && alert->tag() == HomeVC::kBindingAlertTag, step.prompt);
        if (alert) alert->pressButton("暂不绑定");
    }
}

const std::optional<std::string> none;

INSTANTIATE_TEST_SUITE_P(
    Sequences, HomeVCMerge,
    testing::Values(
        MergeCase{"TwentyFiveDevices",
                  0,
                  none,
                  {{Step::Appear, "1", 20, 20, "列表加载成功", none},
                   {Step::LoadMore, "1", 25, 25, "列表加载成功", "25"},
                   {Step::LoadMore, "1", 25, 25, "已显示全部设备", "25"}}},
        // A count stored by another account says nothing about this one.
        MergeCase{"StaleStoredCount",
                  0,
                  "25",
                  {{Step::Appear, "1", 20, 20, "列表加载成功", "25"},
                   {Step::LoadMore, "1", 25, 25, "列表加载成功", "25"},
                   {Step::LoadMore, "1", 25, 25, "已显示全部设备", "25"}}},
        MergeCase{
            "FewerAfterLoadMore",
            0,
            "30",
            {{Step::Appear, "1", 20, 20, "列表加载成功", "30"}, {Step::LoadMore, "1", 18, 18, "已显示全部设备", "18"}}},
        // A pull is no load-more: nothing stored, no "all shown".
        MergeCase{"PullReplaces",
                  3,
                  none,
                  {{Step::Appear, "1", 5, 5, "列表加载成功", none}, {Step::Pull, "1", 5, 5, "列表加载成功", none}}},
        // Devices moved away do not stay on screen.
        MergeCase{"EmptyAnswerEmptiesTheList", 4, none, {{Step::Appear, "1", 0, 0, "列表加载成功", none, true}}},
        MergeCase{"NoDevicesEmptiesTheList", 4, none, {{Step::Appear, "0", 0, 0, none, none, true}}},
        // The prompt of an empty answer waits for a pull-style answer; a load-more answer clears
        // the no-devices state.
        MergeCase{
            "EmptyLoadMoreAnswer",
            0,
            none,
            {{Step::Appear, "1", 3, 3, "列表加载成功", none}, {Step::LoadMore, "1", 0, 0, "已显示全部设备", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeVCList, AFailedLoadMoreMakesTheNextAnswerALoadMoreAnswer) {
    open();
    answerList("1", 20);
    loadMore();
    ASSERT_TRUE(http->answerPending("selTerList", support::Answer::failing(FailureKind::ConnectFailed)));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "网络通讯异常");
    EXPECT_EQ(shownRows(), 20);

    pullToRefresh();
    EXPECT_EQ(lastCount(), "40");
    answerList("1", 20);
    EXPECT_EQ(bannerText(), "已显示全部设备");
    EXPECT_EQ(prefs->get("count"), "20");
}

struct ListResultCase {
    const char* name;
    support::Answer answer;
    std::optional<std::string> banner;
    platform::ui::BannerStyle style;
};

void PrintTo(const ListResultCase& c, std::ostream* os) { *os << c.name; }

class HomeVCListResult : public HomeVCFixture, public testing::WithParamInterface<ListResultCase> {};

TEST_P(HomeVCListResult, ShowsTheBannerAndKeepsTheList) {
    open(2);
    ASSERT_TRUE(http->answerPending("selTerList", GetParam().answer));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), GetParam().banner);
    EXPECT_EQ(platform::ui::Banner::current()->style(), GetParam().style);
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(topAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Results, HomeVCListResult,
    testing::Values(
        ListResultCase{"ServerFault",
                       {200, "text/xml", listAnswer("500", fleet(1))},
                       "网络通讯异常,错误500",
                       platform::ui::BannerStyle::Error},
        ListResultCase{
            "NoResult", {200, "text/xml", "<GPS></GPS>"}, "网络通讯异常,错误", platform::ui::BannerStyle::Error},
        ListResultCase{
            "NotXml", {200, "text/html", "<html>busy</html>"}, "网络通讯异常,错误", platform::ui::BannerStyle::Error},
        ListResultCase{"HttpError", {500, "text/html", "fault"}, "网络通讯异常", platform::ui::BannerStyle::Error},
        ListResultCase{"Transport", support::Answer::failing(FailureKind::TimedOut), "网络通讯异常",
                       platform::ui::BannerStyle::Error}),
    [](const auto& info) { return std::string(info.param.name); });

class HomeVCSort : public HomeVCFixture {
protected:
    void pressSort() { ASSERT_TRUE(driver().tapText("排序")); }
    void answerSort(support::Answer answer) {
        ASSERT_TRUE(http->answerPending("/soap", std::move(answer)));
        loop->runUntilIdle();
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const auto& car : home->homeList()) names.push_back(car->get(Car::tName).value_or(""));
        return names;
    }
};

const std::vector<std::string> kByName{"A车", "B车", "C车"};
const std::vector<std::string> kByTime{"C车", "A车", "B车"};

std::vector<Device> devicesNamed(const std::vector<std::string>& names) {
    std::vector<Device> devices;
    for (const auto& name : names) devices.push_back({name});
    return devices;
}

// A device renamed on another screen while a reload or a sort of the list is out: the list keeps
// the new name over the old one those bring, so a device opened from it carries the new name; a
// reload asked after the rename shows what the service holds.
TEST_F(HomeVCSort, ARenameAcceptedWhileTheListIsAskedForStandsOverItsAnswer) {
    const std::string renamedSn = "358000000000";
    for (const bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "a sort out" : "a reload out");
        nav->popToRootViewControllerAnimated(false);
        home = std::make_shared<HomeVC>();
        open();
        answerList(devicesNamed({"甲", "乙"}));
        if (sort) {
            pressSort();
        } else {
            pullToRefresh();
        }
        // The edit screen that renamed the device holds its record.
        const auto device = SharedRecords::device(renamedSn);
        auto& info = device->info();
        const DeviceFields renamed{{Car::tName, sort ? "丁" : "丙"}};
        info.change(renamed);
        info.confirm(recordTicket(), renamed);
        if (sort) {
            answerSort({200, "text/xml",
                        sortAnswer("<getTerminalBResult><TerminalList><Terminal><tName>甲</tName><sn>" + renamedSn +
                                   "</sn></Terminal><Terminal><tName>乙</tName><sn>358000000001</sn></Terminal>"
                                   "</TerminalList></getTerminalBResult>")});
        } else {
            answerList(devicesNamed({"甲", "乙"}));
        }
        EXPECT_EQ(shownNames(), (std::vector<std::string>{sort ? "丁" : "丙", "乙"}));

        pullToRefresh();
        answerList(devicesNamed({"戊", "乙"}));
        EXPECT_EQ(shownNames(), (std::vector<std::string>{"戊", "乙"}));
    }
}

// Back on the list its reload goes out, and the user sorts before it answers: the sort stands
// whichever answer arrives first. The order pressed for alternates by the presses alone: a reload
// that shows name order again does not start it over.
TEST_F(HomeVCSort, ASortPressedWhileTheReloadIsOutStandsInEitherOrderOfTheAnswers) {
    for (const bool reloadFirst : {false, true}) {
        SCOPED_TRACE(reloadFirst ? "the reload answers first" : "the sort answers first");
        nav->popToRootViewControllerAnimated(false);
        home = std::make_shared<HomeVC>();
        open();
        answerList(devicesNamed(kByName));
        nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        nav->popViewControllerAnimated(false);
        pressSort();
        EXPECT_EQ(bannerText(), "按时间排序");
        if (reloadFirst) answerList(devicesNamed(kByName));
        answerSort({200, "text/xml", sortAnswer(terminalList(kByTime))});
        if (!reloadFirst) answerList(devicesNamed(kByName));
        EXPECT_EQ(shownNames(), kByTime);
        EXPECT_EQ(platform::ui::GifHud::current(), nullptr);

        // A pull shows name order again; the next press still asks for name order and says so.
        pullToRefresh();
        EXPECT_EQ(queryOf(listRequests().back())["order"], "tname%20asc");
        answerList(devicesNamed(kByName));
        EXPECT_EQ(shownNames(), kByName);

        pressSort();
        EXPECT_EQ(bannerText(), "按字母排序");
        EXPECT_NE(http->lastRequest().body.find("<order>tname asc</order>"), std::string::npos);
        answerSort({200, "text/xml", sortAnswer(terminalList(kByName))});
        EXPECT_EQ(shownNames(), kByName);
    }
}

// A reload asked after the sort (a pull whose two seconds end while the sort is out) answers for
// the list; the sort's answer only closes the overlay, also when it fails.
TEST_F(HomeVCSort, AReloadAskedAfterTheSortAnswersForTheListInEitherOrder) {
    for (const bool sortFails : {false, true}) {
        for (const bool reloadFirst : {false, true}) {
            SCOPED_TRACE(std::string(sortFails ? "failing sort, " : "sort, ") +
                         (reloadFirst ? "the reload answers first" : "the sort answers first"));
            nav->popToRootViewControllerAnimated(false);
            home = std::make_shared<HomeVC>();
            open();
            answerList(devicesNamed(kByName));
            ASSERT_TRUE(driver().pullToRefresh(home->homeTable()));
            pressSort();
            loop->advance(std::chrono::seconds(2));
            const support::Answer sorted =
                sortFails ? support::Answer::failing(FailureKind::ConnectFailed)
                          : support::Answer{200, "text/xml", sortAnswer(terminalList({"Z车"}))};
            if (reloadFirst) answerList(devicesNamed(kByTime));
            answerSort(sorted);
            if (!reloadFirst) answerList(devicesNamed(kByTime));
            EXPECT_EQ(shownNames(), kByTime);
            EXPECT_EQ(bannerText(), "列表加载成功");
            EXPECT_EQ(platform::ui::GifHud::current(), nullptr);
        }
    }
}

// A sort that fails or is refused leaves the list in its order, and the next press asks for the
// other order than the failed one, as after any press.
TEST_F(HomeVCSort, AFailedSortStillTurnsTheOrderTheNextPressAsksFor) {
    for (const auto& failed : {support::Answer::failing(FailureKind::ConnectFailed),
                               support::Answer{200, "text/xml", sortAnswer("")}}) {
        nav->popToRootViewControllerAnimated(false);
        home = std::make_shared<HomeVC>();
        open();
        answerList(devicesNamed(kByName));
        pressSort();
        answerSort(failed);
        EXPECT_EQ(shownNames(), kByName);
        pressSort();
        EXPECT_EQ(bannerText(), "按字母排序");
        EXPECT_NE(http->lastRequest().body.find("<order>tname asc</order>"), std::string::npos);
        answerSort({200, "text/xml", sortAnswer(terminalList(kByName))});
        pressSort();
        EXPECT_EQ(bannerText(), "按时间排序");
        EXPECT_NE(http->lastRequest().body.find("<order>addtime desc</order>"), std::string::npos);
        answerSort({200, "text/xml", sortAnswer(terminalList(kByTime))});
        EXPECT_EQ(shownNames(), kByTime);
    }
}

TEST_F(HomeVCSort, AlternatesTimeAndNameOrderWithOneRequestForAHundredDevices) {
    open();
    answerList("1", 3);
    struct Press {
        const char* order;
        const char* banner;
    };
    for (const Press& press :
         {Press{"addtime desc", "按时间排序"}, Press{"tname asc", "按字母排序"}, Press{"addtime desc", "按时间排序"}}) {
        SCOPED_TRACE(press.order);
        pressSort();
        EXPECT_EQ(bannerText(), press.banner);
        ASSERT_NE(platform::ui::GifHud::current(), nullptr);
        const auto& sent = http->lastRequest();
        EXPECT_EQ(sent.method, "POST");
        const std::string jm = GpsApiClient::jmWithFields({kUserId, "100", "0", press.order, ""});
        EXPECT_NE(
            sent.body.find("<getTerminalB xmlns=\"http://tempuri.org/\"><VipID>1001</VipID><pageSize>100</pageSize>"
                           "<currentPage>0</currentPage><order>" +
                           std::string(press.order) + "</order><search></search><jm>" + jm + "</jm>"),
            std::string::npos)
            << sent.body;
        answerSort({200, "text/xml", sortAnswer(terminalList({"甲", "乙"}))});
        EXPECT_EQ(platform::ui::GifHud::current(), nullptr);
        EXPECT_EQ(shownRows(), 2);
    }
}

struct SortResultCase {
    const char* name;
    support::Answer answer;
    int shown;
    std::optional<std::string> banner;
    bool prompt;
};

void PrintTo(const SortResultCase& c, std::ostream* os) { *os << c.name; }

class HomeVCSortResult : public HomeVCSort, public testing::WithParamInterface<SortResultCase> {};

TEST_P(HomeVCSortResult, ReplacesTheListOrReportsTheFailure) {
    open();
    answerList("1", 3);
    pressSort();
    answerSort(GetParam().answer);
    EXPECT_EQ(shownRows(), GetParam().shown);
    EXPECT_EQ(platform::ui::GifHud::current(), nullptr);
    EXPECT_EQ(bannerText(), GetParam().banner);
    auto alert = topAlert();
    EXPECT_EQ(alert && alert->tag() == HomeVC::kBindingAlertTag, GetParam().prompt);
    EXPECT_EQ(home->isBinding(), GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(
    Results, HomeVCSortResult,
    testing::Values(
        SortResultCase{
            "Devices", {200, "text/xml", sortAnswer(terminalList({"甲", "乙", "丙", "丁"}))}, 4, "按时间排序", false},
        SortResultCase{"NoDevices", {200, "text/xml", sortAnswer(terminalList({}))}, 0, "按时间排序", true},
        // A 200 without the result element is a broken answer, not an empty account.
        SortResultCase{"NoResultElement", {200, "text/xml", sortAnswer("")}, 3, "加载失败，网络通讯异常", false},
        SortResultCase{"NotXml", {200, "text/html", "<html>"}, 3, "加载失败，网络通讯异常", false},
        SortResultCase{"SoapFault", {500, "text/xml", "<soap:Fault/>"}, 3, "加载失败，网络通讯异常", false},
        SortResultCase{"Transport", support::Answer::failing(FailureKind::ConnectFailed), 3, "加载失败，网络通讯异常",
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// A list whose rows count their drawings.
class CountingHomeVC : public HomeVC {
public:
    int drawn = 0;

protected:
    void fillCell(HomeCustomCell& cell, const Car& car) override {
        ++drawn;
        HomeVC::fillCell(cell, car);
    }
};

constexpr int kRepeats = 2000;
constexpr const char* kRepeatedSn = "358000000077";

std::string repeatedName(int row) { return "车" + std::to_string(row); }

// One device listed again and again, each time under another name.
std::string repeatedListAnswer() {
    std::string xml = "<GPS><result>1</result>";
    for (int row = 0; row < kRepeats; ++row) {
        xml += "<item><tname>" + repeatedName(row) + "</tname><sn>" + kRepeatedSn +
               "</sn><model>GT06</model><carstate>行驶</carstate><address>深圳</address></item>";
    }
    return xml + "</GPS>";
}

std::string repeatedSortAnswer() {
    std::string xml = "<getTerminalBResult><TerminalList>";
    for (int row = 0; row < kRepeats; ++row) {
        xml += "<Terminal><tName>" + repeatedName(row) + "</tName><sn>" + kRepeatedSn +
               "</sn><carstate>行驶</carstate></Terminal>";
    }
    return sortAnswer(xml + "</TerminalList></getTerminalBResult>");
}

std::vector<std::shared_ptr<Car>> repeatedRows() {
    std::vector<std::shared_ptr<Car>> rows;
    for (int row = 0; row < kRepeats; ++row) {
        auto car = std::make_shared<Car>();
        car->set(Car::tName, repeatedName(row));
        car->set(Car::sn, kRepeatedSn);
        rows.push_back(std::move(car));
    }
    return rows;
}

// A service that lists one device thousands of times under names that differ (a paging overlap, a
// fault). The list opens with each row in view drawn once, where a row's read that redrew every
// row of its device before it made the work grow with the square of the rows; every row shows the
// answer's last name, as the device's record holds it, and a screen watching the device hears the
// answer once. A rename on another screen draws each row in view once more. So it goes for the list's
// answer, the sort's and the rows handed over by the login.
TEST_F(HomeVCSort, ThousandsOfRowsOfOneDeviceOpenWithOneDrawingPerRowInView) {
    enum class Feed { list, sort, handed };
    for (const Feed feed : {Feed::list, Feed::sort, Feed::handed}) {
        SCOPED_TRACE(feed == Feed::list ? "the list's answer" : feed == Feed::sort ? "the sort's answer" : "handed over");
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();
        auto counting = std::make_shared<CountingHomeVC>();
        home = counting;
        int heard = 0;
        auto device = SharedRecords::device(kRepeatedSn);
        auto otherScreen = device->watch([&heard] { ++heard; });
        if (feed == Feed::handed) {
            home->setHomeList(repeatedRows());
            nav->pushViewController(home, false);
        } else {
            open();
            if (feed == Feed::list) {
                answerList(repeatedListAnswer());
            } else {
                answerList("1", 3);
                pressSort();
                home->homeTable()->layoutIfNeeded();
                counting->drawn = 0;
                answerSort({200, "text/xml", repeatedSortAnswer()});
            }
        }
        ASSERT_EQ(shownRows(), kRepeats);
        const auto inView = home->homeTable()->visibleCells();
        ASSERT_FALSE(inView.empty());
        EXPECT_EQ(counting->drawn, static_cast<int>(inView.size()));
        EXPECT_EQ(heard, 1);
        const std::string last = repeatedName(kRepeats - 1);
        EXPECT_EQ(device->info().value().get(Car::tName), last);
        for (const auto& row : home->homeList()) ASSERT_EQ(row->get(Car::tName), last);
        for (const auto& cell : inView) EXPECT_EQ(std::dynamic_pointer_cast<HomeCustomCell>(cell)->numberLab()->text(), last);

        device->info().change({{Car::tName, "新车"}});
        EXPECT_EQ(counting->drawn, 2 * static_cast<int>(inView.size()));
        EXPECT_EQ(heard, 2);
        for (const auto& cell : inView) EXPECT_EQ(std::dynamic_pointer_cast<HomeCustomCell>(cell)->numberLab()->text(), "新车");
        EXPECT_EQ(home->homeList().back()->get(Car::tName), "新车");
    }
}

}  // namespace
}  // namespace tracker::testing_home
