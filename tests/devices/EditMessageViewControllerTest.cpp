/*
 * Tests the device edit screen: which rows it shows for an ordinary SIM number versus a 1064
 * number, how a confirmed save is checked and sent, and how the answer updates the shared Car
 * record, the stored "SIM" preference, the banner and the navigation stack. Each test opens the
 * screen over a Car with t_id 7, sn 868120001 and SIM password 1234, types into row fields (0
 * name, 1 number, 2 remark), and confirms "保存" through its alert. Requests wait until the test
 * answers them. This lets the tests fix the order of overlapping saves and check that a later save
 * goes out only after an earlier one has answered.
 */
#include "devices/EditMessageViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DeviceScreenFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/soap/ASIServiceArgs.h"
#include "shared/SharedRecords.h"

namespace tracker {
namespace {

class EditMessageViewControllerTest : public DeviceScreenFixture {
protected:
    std::shared_ptr<EditMessageViewController> openEdit(const std::string& sim, const std::string& name = "小车") {
        auto car = carWith({{Car::t_id, "7"}, {Car::tName, name}, {Car::sn, "868120001"}, {Car::sim, sim},
                            {Car::simpwd, "1234"}});
        return open(std::make_shared<EditMessageViewController>(car));
    }
    // Returns the first TextField in the content view of row `row` in section 0, or null when the
    // cell holds none.
    std::shared_ptr<platform::ui::TextField> field(EditMessageViewController& screen, int row) {
        auto cell = screen.tablev_detail()->cellForRowAtIndexPath({0, row});
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) return found;
        }
        return nullptr;
    }
    // "保存", then "确定".
    void confirmSave() {
        // A fatal assertion in a helper only ends the helper. The calling test carries on past a
        // failed confirmation.
        ASSERT_TRUE(driver.tapText("保存"));
        auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "修改提示");
        EXPECT_EQ(alerts[0]->message(), "您确定要修改吗？");
        ASSERT_TRUE(alerts[0]->pressButton("确定"));
        loop->runUntilIdle();
    }
    // The query of the save as it went out.
    std::string saveQuery() const {
        // Only the first "/upTerInfo?" request is used. When no save went out the result is "",
        // which is what the refused cases expect.
        for (const auto& request : http->requests()) {
            if (request.url.find("/upTerInfo?") != std::string::npos) return request.query;
        }
        return "";
    }
    // The query is built through GpsApiClient::query, so its escaping matches what the screen
    // sends (for example, the remark "a & b"). Keys come in the order t_id, tname, sim, simpwd,
    // bz, jm, and jm signs only the t_id "7".
    static std::string expectedQuery(const std::string& name, const std::string& sim, const std::string& pwd,
                                     const std::string& remark) {
        std::string query;
        for (const auto& [key, value] : GpsApiClient::query(
                 {{"t_id", "7"}, {"tname", name}, {"sim", sim}, {"simpwd", pwd}, {"bz", remark}, {"jm", jm("7")}})) {
            query += (query.empty() ? "" : "&") + key + "=" + value;
        }
        return query;
    }
};

TEST_F(EditMessageViewControllerTest, RowsFollowTheCardKind) {
    auto sim = openEdit("13800000000");
    // With an ordinary number there are four rows, and the last one shows the stored password.
    EXPECT_EQ(sim->nameArray(), (std::vector<std::string>{"设备名称：", "SIM卡：", "备注：", "SIM卡密码："}));
    EXPECT_EQ(sim->contentArray(), (std::vector<std::string>{"小车", "13800000000", "", "1234"}));
    nav->popToRootViewControllerAnimated(false);
    auto iot = openEdit("10648000001");
    EXPECT_EQ(iot->nameArray(), (std::vector<std::string>{"设备名称：", "物联卡：", "备注："}));
    confirmSave();
    // The stored password goes unchanged.
    EXPECT_EQ(saveQuery(), expectedQuery("小车", "10648000001", "1234", ""));
}

TEST_F(EditMessageViewControllerTest, SavePaths) {
    struct Case {
        const char* what;
        std::string sim;
        std::vector<std::pair<int, std::string>> typed;  // row, text
        std::vector<std::string> methods;
        std::string query;  // of the save, when sent
        std::string banner;
    };
    const std::string refused = "号码修改错误，请联系客服";
    const std::vector<Case> cases = {
        {"untouched", "13800000000", {}, {"upTerInfo"}, expectedQuery("小车", "13800000000", "1234", ""), "修改成功"},
        {"remark only, escaped", "13800000000", {{2, "a & b"}}, {"upTerInfo"},
         expectedQuery("小车", "13800000000", "1234", "a & b"), "修改成功"},
        {"new ordinary number", "13800000000", {{1, "13900000000"}}, {"upChange", "upTerInfo"},
         expectedQuery("小车", "13900000000", "1234", ""), "修改成功"},
        {"106 typed", "13800000000", {{1, "10640000000"}}, {}, "", refused},
        {"IoT field touched unchanged", "10648000001", {{1, "10648000001"}}, {}, "", refused},
        {"cleared number", "13800000000", {{1, ""}}, {"upTerInfo"}, expectedQuery("小车", "13800000000", "1234", ""),
         "修改成功"},
        {"untrimmed name", "13800000000", {{0, "新车_1 "}}, {}, "", "您输入的账号名称有误，请重新输入"},
        {"bad name", "13800000000", {{0, "-ab"}}, {}, "", "您输入的账号名称有误，请重新输入"},
        {"good name", "13800000000", {{0, "新车_1"}}, {"upTerInfo"}, expectedQuery("新车_1", "13800000000", "1234", ""),
         "修改成功"},
    };
    // Each case returns to the opener and clears shared records, recorded requests and the stored
    // "SIM". This keeps one case's save from showing up in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();  // each case a new session
        http->clearRequests();
        prefs->remove("SIM");
        auto screen = openEdit(c.sim);
        for (const auto& [row, text] : c.typed) ASSERT_TRUE(driver.typeText(field(*screen, row), text));
        // Answers are scripted after typing and before confirming. Whatever the case sends is
        // answered as accepted, so only the screen's own checks can stop a save.
        http->respondAlways("upTerInfo", gps("1"));
        http->respondAlways("/soap", soap("upChange", "1"));
        confirmSave();
        EXPECT_EQ(sentMethods(), c.methods);
        EXPECT_EQ(saveQuery(), c.query);
        EXPECT_EQ(bannerText(), c.banner);
        // Whether a case saved is read from its expected banner. A saved screen leaves the stack
        // and writes "SIM"; a refused one stays on top and writes nothing.
        const bool saved = c.banner == "修改成功";
        EXPECT_EQ(nav->topViewController() == screen, !saved);
        if (saved) {
            EXPECT_TRUE(prefs->get("SIM"));
        } else {
            EXPECT_FALSE(prefs->get("SIM"));
        }
    }
}

TEST_F(EditMessageViewControllerTest, AnUneditedBadNameAndAFieldStillBeingEditedAreSaved) {
    auto screen = openEdit("13800000000", "-x");
    auto remark = field(*screen, 2);
    ASSERT_TRUE(driver.tap(remark));
    // The edit is still in progress in the field when the save is confirmed. The untouched bad
    // name "-x" from the record is not checked.
    ASSERT_TRUE(remark->userEdit("still typing"));
    http->respondAlways("upTerInfo", gps("1"));
    confirmSave();
    EXPECT_EQ(saveQuery(), expectedQuery("-x", "13800000000", "1234", "still typing"));
    EXPECT_EQ(prefs->get("SIM"), "13800000000");
}

TEST_F(EditMessageViewControllerTest, ResultCodes) {
    struct Case {
        const char* what;
        support::Answer answer;
        std::string banner;
    };
    const std::vector<Case> cases = {
        {"1", gps("1"), "修改成功"},
        {"3", gps("3"), "终端名重复"},
        {"0", gps("0"), "修改失败"},
        {"none", {200, "text/xml", "<GPS></GPS>"}, "修改失败"},
        {"failure", failing(), "加载失败，网络通讯异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();  // each case a new session
        prefs->remove("SIM");
        auto screen = openEdit("13800000000");
        // Row 2 is typed so that the record's chepai field shows whether the answer was taken.
        ASSERT_TRUE(driver.typeText(field(*screen, 2), "typed"));
        http->respondTo("upTerInfo", c.answer);
        confirmSave();
        EXPECT_EQ(bannerText(), c.banner);
        const bool saved = c.banner == "修改成功";
        EXPECT_EQ(nav->topViewController() == screen, !saved);
        // Only a saved number is remembered, and only an accepted save becomes the record.
        EXPECT_EQ(prefs->get("SIM").has_value(), saved);
        // Only code "1" writes the typed remark into the record. Every other answer leaves the
        // typed text in the field so it can be saved again.
        EXPECT_EQ(screen->car()->get(Car::chepai) == "typed", saved);
        if (!saved) {
            EXPECT_EQ(field(*screen, 2)->text(), "typed");
        }
    }
}

// The user goes back before the service answers: the accepted save still reaches the record
// the opener holds.
TEST_F(EditMessageViewControllerTest, ASaveAcceptedAfterTheScreenWentStillBecomesTheRecord) {
    auto screen = openEdit("13800000000");
    auto car = screen->car();
    ASSERT_TRUE(driver.typeText(field(*screen, 0), "新车"));
    ASSERT_TRUE(driver.typeText(field(*screen, 1), "13900000000"));
    confirmSave();
    // The screen is popped and its last reference dropped, and the loop runs, before the save is
    // answered. The accepted answer must still reach the Car the test holds.
    nav->popViewControllerAnimated(false);
    screen.reset();
    loop->runUntilIdle();
    ASSERT_TRUE(http->answerPending("upTerInfo", gps("1")));
    loop->runUntilIdle();
    EXPECT_EQ(car->get(Car::tName), "新车");
    EXPECT_EQ(car->get(Car::sim), "13900000000");
    // The password was never shown for editing, so the record keeps 1234.
    EXPECT_EQ(car->get(Car::simpwd), "1234");
}

TEST_F(EditMessageViewControllerTest, TheChangeNoticeCarriesTheImeiAndItsFailureIsTold) {
    auto screen = openEdit("13800000000");
    ASSERT_TRUE(driver.typeText(field(*screen, 1), "13900000000"));
    // The upChange notice fails while upTerInfo still goes out after it, as the next line checks.
    http->respondTo("/soap", failing());
    confirmSave();
    ASSERT_EQ(sentMethods(), (std::vector<std::string>{"upChange", "upTerInfo"}));
    // The notice carries the sn with jm signing that sn alone.
    EXPECT_NE(http->requests()[0].body.find(
                  ASIServiceArgs::paramsFormatString(SoapParams{{"sn", "868120001"}, {"jm", jm("868120001")}})),
              std::string::npos);
    EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
}

// "保存" pressed twice with a change between: the second save waits for the first's answer, so the
// service ends holding the newer edit, and it stays the device's record; a newer one refused or
// lost leaves what the service took before.
TEST_F(EditMessageViewControllerTest, OfTwoSavesTheNewerGoesOutAfterTheOlderAndStaysTheRecord) {
    // In each case one field changes between the two saves: the remark goes from "first" to
    // "second" and the number from 13900000001 to 13900000002. The afterwards record shows which
    // save stands.
    struct Case {
        const char* what;
        support::Answer older, newer;
        std::string remark;  // the record's afterwards
    };
    const std::vector<Case> cases = {
        {"both taken", gps("1"), gps("1"), "second"},
        {"older refused", gps("0"), gps("1"), "second"},
        {"newer fails", gps("1"), failing(), "first"},
        {"newer refused", gps("1"), gps("0"), "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();  // each case a new session
        prefs->remove("SIM");
        http->clearRequests();
        auto screen = openEdit("13800000000");
        auto car = screen->car();
        ASSERT_TRUE(driver.typeText(field(*screen, 2), "first"));
        ASSERT_TRUE(driver.typeText(field(*screen, 1), "13900000001"));
        confirmSave();
        ASSERT_TRUE(driver.typeText(field(*screen, 2), "second"));
        ASSERT_TRUE(driver.typeText(field(*screen, 1), "13900000002"));
        confirmSave();
        // All upChange notices are answered first, so only the order of the two upTerInfo saves
        // remains to check.
        while (http->answerPending("/soap", soap("upChange", "1"))) {
        }
        ASSERT_EQ(http->requestsTo("/upTerInfo?").size(), 1u) << "the newer save waits";
        // Each save is picked out by its remark in the query, so the older is answered first even
        // when both are pending.
        ASSERT_TRUE(http->answerPending("bz=first", c.older));
        loop->runUntilIdle();
        ASSERT_TRUE(http->answerPending("bz=second", c.newer));
        loop->runUntilIdle();
        // When the newer save stands, record and preference both hold 13900000002; otherwise they
        // keep the older's 13900000001.
        const bool newerStands = c.remark == "second";
        EXPECT_EQ(car->get(Car::chepai), c.remark);
        EXPECT_EQ(car->get(Car::sim), newerStands ? "13900000002" : "13900000001");
        EXPECT_EQ(prefs->get("SIM"), newerStands ? "13900000002" : "13900000001");
    }
}

// An edit the service refuses or loses is named at the program's end by the device's name as the
// service holds it then, the one an older save of it took, not by the name refused.
TEST_F(EditMessageViewControllerTest, AnEditNotTakenIsNamedByTheNameTheServiceHolds) {
    // Both saves carry the remark 车库, because the field keeps it after the first save. Only the
    // name differs: 甲车 first, then 乙车.
    struct Case {
        const char* what;
        support::Answer older, newer;
        ChangeLedger::Unheld told;
    };
    const std::vector<Case> cases = {
        {"the older taken", gps("1"), gps("0"),
         {"甲车: name 乙车, SIM 13800000000, remark 车库", Change::Outcome::refused}},
        {"the older refused", gps("0"), failing(),
         {"小车: name 乙车, SIM 13800000000, remark 车库", Change::Outcome::lost}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        SharedRecords::reset();
        ChangeLedger::reset();
        auto screen = openEdit("13800000000");
        ASSERT_TRUE(driver.typeText(field(*screen, 0), "甲车"));
        ASSERT_TRUE(driver.typeText(field(*screen, 2), "车库"));
        confirmSave();
        ASSERT_TRUE(driver.typeText(field(*screen, 0), "乙车"));
        confirmSave();
        // The newer save is still waiting at this point, so "/upTerInfo?" matches only the older
        // one. The next answer reaches the newer save once it has gone out.
        ASSERT_TRUE(http->answerPending("/upTerInfo?", c.older));
        loop->runUntilIdle();
        ASSERT_TRUE(http->answerPending("/upTerInfo?", c.newer));
        loop->runUntilIdle();
        // When the older save is taken, the refused entry is labelled 甲车. When the older is
        // refused too, the record's 小车 labels the lost entry.
        EXPECT_EQ(ChangeLedger::unheld(), std::vector<ChangeLedger::Unheld>{c.told});
    }
}

// The user goes back while a save is on its way and edits the device again: the second screen
// starts from that save, and its own save goes out after that save's answer, so the service ends
// holding both changes, whether the first save answers before or after the second is made.
TEST_F(EditMessageViewControllerTest, AScreenOpenedWhileASaveIsOnItsWayStartsFromIt) {
    // Shared records are not reset between the two passes; each pass uses its own sn.
    for (const bool firstAnswersEarly : {false, true}) {
        SCOPED_TRACE(firstAnswersEarly ? "the first save answers before the second is made" : "the second waits");
        nav->popToRootViewControllerAnimated(false);
        http->clearRequests();
        auto car = carWith({{Car::t_id, "7"}, {Car::tName, "小车"}, {Car::sn, firstAnswersEarly ? "868120002" : "868120003"},
                            {Car::sim, "13800000000"}, {Car::simpwd, "1234"}});
        auto first = open(std::make_shared<EditMessageViewController>(car));
        ASSERT_TRUE(driver.typeText(field(*first, 0), "新车"));
        confirmSave();
        nav->popViewControllerAnimated(false);
        auto second = open(std::make_shared<EditMessageViewController>(car));
        // The second screen shows the first save's name before that save has answered.
        EXPECT_EQ(field(*second, 0)->text(), "新车");
        ASSERT_TRUE(driver.typeText(field(*second, 2), "r2"));
        const auto answerFirst = [&] {
            // The first save's remark is empty, so its query holds "bz=" directly followed by "&".
            // That picks it out from the second save's "bz=r2".
            ASSERT_TRUE(http->answerPending("bz=&", gps("1")));
            loop->runUntilIdle();
        };
        if (firstAnswersEarly) answerFirst();
        confirmSave();
        if (!firstAnswersEarly) {
            // While the first save is unanswered, the second save has not gone out.
            EXPECT_EQ(http->requestsTo("/upTerInfo?").size(), 1u);
            answerFirst();
        }
        const auto saves = http->requestsTo("/upTerInfo?");
        ASSERT_EQ(saves.size(), 2u);
        // The second save carries both the first save's name and its own remark.
        EXPECT_EQ(saves[1].query, expectedQuery("新车", "13800000000", "1234", "r2"));
        ASSERT_TRUE(http->answerPending("bz=r2", gps("1")));
        loop->runUntilIdle();
        EXPECT_EQ(car->get(Car::tName), "新车");
        EXPECT_EQ(car->get(Car::chepai), "r2");
    }
    // Refused: a screen opened afterwards starts from what the service holds.
    nav->popToRootViewControllerAnimated(false);
    auto car = carWith({{Car::t_id, "7"}, {Car::tName, "小车"}, {Car::sn, "868120004"}, {Car::sim, "13800000000"}});
    auto refused = open(std::make_shared<EditMessageViewController>(car));
    ASSERT_TRUE(driver.typeText(field(*refused, 0), "重名"));
    confirmSave();
    nav->popViewControllerAnimated(false);
    // Code 3 refuses the name after the screen has gone. The Car here has no simpwd field set.
    ASSERT_TRUE(http->answerPending("upTerInfo", gps("3")));
    loop->runUntilIdle();
    auto after = open(std::make_shared<EditMessageViewController>(car));
    EXPECT_EQ(field(*after, 0)->text(), "小车");
}

}  // namespace
}  // namespace tracker
