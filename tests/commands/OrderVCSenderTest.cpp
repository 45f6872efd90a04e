/*
 * Checks the sending side of the commands screen. It covers the query that loadDataWithPar puts on
 * the wire for each method, and how each command is kept in the ChangeLedger from its send through
 * its device-reply poll. It also checks how each answer result drives the banner, the progress
 * indicator, polling of selFeedback and the stores that follow. A parameterised AnswerCase table
 * gives, for each device state and method, the banner expected, whether polling starts, and which
 * methods must or must not follow. The last tests cover state stores made without the indicator,
 * the WeChat binding read, which always goes on to the vibration command, and the QR code read
 * that opens the binding screen.
 */
#include <string>
#include <vector>

#include "OrderVCFixture.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"

namespace tracker::testing_commands {
namespace {

class OrderVCSenderTest : public OrderVCFixture {};

TEST_F(OrderVCSenderTest, EachMethodSendsItsParametersSigned) {
    open({{Car::model, "GT02D"}});
    // Pending values take the place of some arguments, as the expected queries show. commGZ sends
    // mode 2 and time 48 from here, not the 9s it is given. commUpTel sends tel 139 from content,
    // and only commJT's issend comes out as 2.
    screen->pending().mode = "2";
    screen->pending().time = "48";
    screen->pending().content = "139";
    screen->pending().isSend = "2";
    // Methods keyed by serial number are signed over kSn, and the vip methods over vip_id. A
    // method with no issend starts its query at jm, so its expected string drops sn's leading
    // ampersand.
    const std::string sn = std::string("&jm=") + GpsApiClient::jmWithFields({kSn});
    const std::string vip = std::string("jm=") + GpsApiClient::jmWithFields({"1001"});
    struct Case {
        std::vector<std::string> arguments;  // par, type, issend, mode, time, name, url
        std::string query;
    };
    // Expected queries list keys in alphabetical order and leave out empty arguments; commCQ, for
    // example, has neither par nor type, only issend, jm and sn.
    const std::vector<Case> cases = {
        {{"P", "KQ", "0", "", "", "", "commZD"}, "issend=0" + sn + "&par=P&sn=" + kSn + "&type=KQ"},
        {{"1", "SZ", "0", "", "", "", "commXM"}, "issend=0" + sn + "&par=1&sn=" + kSn + "&type=SZ"},
        {{"", "", "1", "9", "9", "", "commGZ"}, "issend=1" + sn + "&mode=2&sn=" + kSn + "&time=48"},
        {{"", "", "0", "", "", "", "commCQ"}, "issend=0" + sn + "&sn=" + kSn},
        {{"", "SZ", "0", "138", "", "", "commSOS"}, "issend=0" + sn + "&sn=" + kSn + "&tel=138&type=SZ"},
        {{"", "DY", "0", "", "", "", "commYL"}, "issend=0" + sn + "&sn=" + kSn + "&type=DY"},
        {{"", "KQ", "0", "", "", "", "commDD"}, "issend=0" + sn + "&sn=" + kSn + "&type=KQ"},
        {{"", "GB", "0", "", "", "", "commJT"}, "issend=2" + sn + "&sn=" + kSn + "&type=GB"},
        {{"", "SZ", "", "", "", "", "commUpTel"}, sn.substr(1) + "&sn=" + kSn + "&tel=139&type=SZ"},
        {{"P", "", "", "", "", "ZDKQ", "commUpStat"}, sn.substr(1) + "&name=ZDKQ&par=P&sn=" + kSn},
        {{"P", "", "", "", "", "ZDKQ", "commUpCarID"}, sn.substr(1) + "&name=ZDKQ&par=P&sn=" + kSn},
        {{"", "", "", "", "", "", "selWXBD"}, vip + "&vip_id=1001"},
        {{"", "", "", "", "", "", "wxQRCode"}, vip + "&types=tracker&vip_id=1001"},
    };
    for (const auto& c : cases) {
        const auto& a = c.arguments;
        // Every case runs on the same screen, and each call also sets the pending method that is
        // checked next.
        screen->loadDataWithPar(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        EXPECT_EQ(query(a[6]), c.query) << a[6];
        EXPECT_EQ(screen->pending().urls, a[6]);
    }
    screen->getInfoRefresh();
    EXPECT_EQ(query("selTerGZ"), sn.substr(1) + "&sn=" + kSn);
}

// A command is one change of the user's, named in the user's words, from the check it waits for
// through its answer and its poll; the program's end waits for it until then.
TEST_F(OrderVCSenderTest, ACommandIsOneChangeFromItsCheckToTheEndOfItsPoll) {
    // Descriptions of the ledger's pending changes, in the order the ledger holds them.
    const auto pending = [] {
        std::vector<std::string> named;
        for (const auto& change : ChangeLedger::pending()) named.push_back(change.description);
        return named;
    };
    open({{Car::model, "GT02D"}, {Car::tName, "car7"}});
    screen->pending().content = "139";
    // Three sends at once: the vibration command (KQ), the owner number store (its tel the pending
    // content 139) and a selWXBD read carrying type GB. The ledger names the read already as the
    // vibration alarm off that it goes on to.
    screen->loadDataWithPar("P", "KQ", "0", "", "", "", "commZD");
    screen->loadDataWithPar("", "SZ", "", "", "", "", "commUpTel");
    screen->loadDataWithPar("", "GB", "0", "", "", "", "selWXBD");
    EXPECT_EQ(pending(), (std::vector<std::string>{"car7: vibration alarm on", "car7: owner number store 139",
                                                   "car7: vibration alarm off"}));
    // The first vibration command is refused and leaves the list. The store's answer of 1 asks for
    // a device refresh, and that refresh has to be answered before the store's change ends.
    ASSERT_TRUE(answer("commZD", "0"));
    ASSERT_TRUE(answer("commUpTel", "1"));
    ASSERT_TRUE(answer("selTerGZ", "0")) << "the refresh the store's answer asks for";
    EXPECT_EQ(pending(), std::vector<std::string>{"car7: vibration alarm off"}) << "it waits for its check";
    // Answering the read sends the vibration command it carries. That command's answer of 1 starts
    // the poll, and only the poll's answer of 1 empties the list.
    ASSERT_TRUE(answer("selWXBD", "1"));
    ASSERT_TRUE(answer("commZD", "1"));
    EXPECT_EQ(pending(), std::vector<std::string>{"car7: vibration alarm off"}) << "the device's reply is polled for";
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_EQ(pending(), std::vector<std::string>{});
    EXPECT_EQ(ChangeLedger::unheld(), std::vector<ChangeLedger::Unheld>{}) << "the refused command was replaced";
}

// The remote cut kept, the state store after its reply refused on both tries: the end names the
// store that failed, not the cut.
TEST_F(OrderVCSenderTest, ACommandKeptWhoseStoreFailedIsNamedByTheStore) {
    open({{Car::model, "GT02D"}, {Car::carstate, "静止"}, {Car::tName, "car7"}});
    screen->loadDataWithPar("", "DY", "0", "", "", "", "commYL");
    ASSERT_TRUE(answer("commYL", "1"));
    ASSERT_TRUE(answer("selFeedback", "1"));
    // Both tries of the state store that follows the cut are refused. The unheld entry is named
    // for the cut and then the store, and is marked refused.
    ASSERT_TRUE(answerOrLoseBothTries("commUpStat", "0"));
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{
                                          {"car7: remote cut on, then the state store", Change::Outcome::refused}}));
}

// The screen's copy carries a rename on its way, which the service then refuses: a command made
// meanwhile is named by the name the service holds once the answers are in.
TEST_F(OrderVCSenderTest, ACommandMadeWhileARenameIsOnItsWayIsNamedByTheHeldName) {
    // The shared record holds car7 from a live read, and a rename to car7X is put on it without an
    // answer, so the screen opens showing car7X.
    const auto record = SharedRecords::device(kSn);
    Car read;
    read.set(Car::tName, "car7");
    record->read(recordTicket(), read, Car::Answer::live);
    record->info().change(DeviceFields{{Car::tName, "car7X"}});
    open({{Car::model, "GT02D"}, {Car::tName, "car7X"}});
    screen->loadDataWithPar("", "KQ", "0", "", "", "", "commDD");
    ASSERT_TRUE(answer("commDD", "0"));
    // Putting the rename back leaves car7 held, and the refused command's entry carries car7
    // rather than the car7X shown when it was sent.
    record->info().putBack();
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"car7: power-cut alarm on", Change::Outcome::refused}}));
}

// One row of the answer table: a device and method to send, the result the service answers, and
// what must follow. A banner of nullopt means none is shown.
struct AnswerCase {
    const char* name;
    CarFields device;
    std::string method;
    std::string type;
    std::string result;
    std::optional<std::string> banner;
    bool polls;
    std::vector<std::string> followUps;  // methods sent after the answer
    std::vector<std::string> notSent;
};

class OrderVCAnswerTest : public OrderVCFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OrderVCAnswerTest, AnswerHandling) {
    const AnswerCase& c = GetParam();
    open(c.device);
    screen->pending().type = c.type;
    screen->pending().types = c.type;
    screen->loadDataWithPar("", c.type, "0", "", "", "", c.method);
    EXPECT_TRUE(hudShown());
    ASSERT_TRUE(answer(c.method, c.result));
    EXPECT_EQ(bannerText(), c.banner);
    EXPECT_EQ(screen->isPolling(), c.polls);
    // selFeedback is sent exactly once when the answer starts polling, and never otherwise.
    EXPECT_EQ(sent("selFeedback"), c.polls ? 1u : 0u);
    // The indicator stays while the reply is awaited, or comes up again for the owner number store.
    EXPECT_EQ(hudShown(), c.polls || sent("commUpTel") == 1u);
    for (const auto& method : c.followUps) EXPECT_EQ(sent(method), 1u) << method;
    for (const auto& method : c.notSent) EXPECT_EQ(sent(method), 0u) << method;
}

// Two GT02D devices that differ only in carstate. For commCQ with result 1, kAwake polls with no
// banner while kAsleep shows kSaved and does not poll.
const CarFields kAwake = {{Car::model, "GT02D"}, {Car::carstate, "静止"}};
const CarFields kAsleep = {{Car::model, "GT02D"}, {Car::carstate, "离线"}};
const char* kSaved = "命令已保存，唤醒设备后执行";
const char* kFailed = "发送指令失败，网络通讯异常";

// The last argument makes each case's name its test name. PowerCutAlarmZero and PowerCutAlarmOther
// show that result 0 and result 7 give different failure banners.
INSTANTIATE_TEST_SUITE_P(
    Results, OrderVCAnswerTest,
    ::testing::Values(
        AnswerCase{"RestartAwake", kAwake, "commCQ", "", "1", std::nullopt, true, {}, {}},
        AnswerCase{"RestartAsleep", kAsleep, "commCQ", "", "1", kSaved, false, {}, {}},
        AnswerCase{"RestartRefused", kAwake, "commCQ", "", "0", kFailed, false, {}, {}},
        AnswerCase{"SleepAsleepIsPolled", kAsleep, "commXM", "KQ", "1", std::nullopt, true, {}, {}},
        AnswerCase{"PowerCutAlarmZero", kAwake, "commDD", "KQ", "0", "更新失败，网络通讯异常", false, {}, {}},
        AnswerCase{"PowerCutAlarmOther", kAwake, "commDD", "KQ", "7", kFailed, false, {}, {}},
        AnswerCase{"PowerCutAlarmAsleep", kAsleep, "commDD", "KQ", "1", std::nullopt, false, {"commUpStat"}, {}},
        AnswerCase{"RemoteCutAsleep", kAsleep, "commYL", "DY", "1", std::nullopt, false, {"commUpStat"}, {}},
        AnswerCase{"ListenAsleep", kAsleep, "commJT", "GB", "1", std::nullopt, false, {"commUpStat"}, {}},
        AnswerCase{"OwnerNumberAsleep", kAsleep, "commSOS", "SZ", "1", std::nullopt, false, {"commUpTel"}, {}},
        AnswerCase{"WorkModeH1Asleep", {{Car::model, "H1"}, {Car::carstate, "潜伏"}}, "commGZ", "", "1",
                   std::nullopt, false, {"commUpStat", "selTerGZ"}, {}},
        AnswerCase{"WorkModeLongStandbyAwake", {{Car::model, "DU03RE"}, {Car::carstate, "静止"}}, "commGZ", "", "1",
                   "更新成功", false, {"selTerGZ"}, {}},
        AnswerCase{"VibrationOfflineZI06R", {{Car::model, "ZI06R"}, {Car::carstate, "离线"}}, "commZD", "KQ", "1",
                   kSaved, false, {}, {"commUpStat", "commUpCarID"}},
        AnswerCase{"VibrationAsleepChannelStore",
                   {{Car::model, "GT06C"}, {Car::version, "06"}, {Car::ctrl, "131088"}, {Car::stat, "131072"},
                    {Car::carstate, "休眠"}},
                   "commZD", "KQ", "1", std::nullopt, false, {"commUpCarID"}, {"commUpStat"}},
        AnswerCase{"VibrationAsleepOldVersion",
                   {{Car::model, "GT06C"}, {Car::version, "05"}, {Car::ctrl, "131088"}, {Car::stat, "4194304"},
                    {Car::carstate, "休眠"}},
                   "commZD", "KQ", "1", kSaved, false, {}, {"commUpStat", "commUpCarID"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderVCSenderTest, StateStoresRunWithoutTheIndicator) {
    open(kAsleep);
    // A state store sent directly with an empty second argument. The indicator stays hidden while
    // it is sent and after both tries are refused.
    screen->getnewStateWithName("DDKQ", "");
    EXPECT_FALSE(hudShown());
    ASSERT_TRUE(answerOrLoseBothTries("commUpStat", "0"));
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(bannerText(), "指令已下发，状态保存失败") << "the user is told the state was not stored";
    // A second store answered 1 shows kSaved, the same banner a saved command on a sleeping device
    // shows.
    screen->getnewStateWithName("DDKQ", "");
    ASSERT_TRUE(answer("commUpStat", "1"));
    EXPECT_EQ(bannerText(), kSaved);
}

TEST_F(OrderVCSenderTest, WeChatReadAlwaysGoesOnToTheVibrationCommand) {
    open(kAwake);
    // The read carries par 1,2 and type KQ into commZD, where the par is sent percent-encoded as
    // 1%2C2.
    screen->loadDataWithPar("1,2", "KQ", "0", "", "", "", "selWXBD");
    EXPECT_TRUE(hudShown()) << "the screen stays covered until the command has gone out";
    // A connect failure on the read still sends the command, with issend 0 and the read's par and
    // type.
    ASSERT_TRUE(http->answerPending("/selWXBD?", support::Answer::failing(platform::net::FailureKind::ConnectFailed)));
    loop->runUntilIdle();
    EXPECT_EQ(sent("commZD"), 1u);
    EXPECT_NE(query("commZD").find("issend=0&"), std::string::npos) << query("commZD");
    EXPECT_NE(query("commZD").find("par=1%2C2&"), std::string::npos) << query("commZD");
    EXPECT_NE(query("commZD").find("type=KQ"), std::string::npos) << query("commZD");

    screen->loadDataWithPar("1,2", "KQ", "0", "", "", "", "selWXBD");
    // An answer with wxbd 1 stores it on the screen and again sends the command, the second commZD
    // in all.
    ASSERT_TRUE(answer("selWXBD", "1", "<item><wxbd>1</wxbd></item>"));
    EXPECT_EQ(screen->wxbd(), "1");
    EXPECT_EQ(sent("commZD"), 2u);
}

TEST_F(OrderVCSenderTest, QrCodeOpensOneBindingScreenOrSaysItFailed) {
    open(kAwake);
    screen->loadDataWithPar("", "", "", "", "", "", "wxQRCode");
    ASSERT_TRUE(answer("wxQRCode", "1"));
    // Result 1 with no url item shows the failure banner and leaves the screen on top, with
    // nothing pushed.
    EXPECT_EQ(bannerText(), "获取二维码失败！") << "no url in the answer";
    EXPECT_EQ(nav->topViewController(), screen);

    screen->loadDataWithPar("", "", "", "", "", "", "wxQRCode");
    // Two url items still give one binding screen: the stack ends with three controllers and a
    // WxbdVC on top.
    ASSERT_TRUE(answer("wxQRCode", "1", "<item><url>a</url></item><item><url>b</url></item>"));
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->topViewController()->className(), "WxbdVC");
}

}  // namespace
}  // namespace tracker::testing_commands
