#include "service/ledger/ChangeLedger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "service/ledger/LedgerWrite.h"
#include "service/ledger/WriteMethods.h"

namespace tracker {
namespace {

using Outcome = Change::Outcome;

class ChangeLedgerTest : public ::testing::Test {
protected:
    ChangeLedgerTest() { ChangeLedger::reset(); }
    ~ChangeLedgerTest() override { ChangeLedger::reset(); }
};

// A write's answer: the form route's result, which the ledger judges, or what the transport told.
using Answer = std::variant<const char*, Outcome>;

struct OutcomeCase {
    const char* name;
    const char* description;
    // Each write's method and its answer (none: still out when the change ends).
    std::vector<std::pair<std::string, std::optional<Answer>>> writes;
    // None: the service holds the change.
    std::optional<ChangeLedger::Unheld> told;
};

class ChangeOutcomeTest : public ChangeLedgerTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The last try of each method counts, and the worst of the methods: a command taken whose store
// is refused twice is not held, and is named by the store.
TEST_P(ChangeOutcomeTest, TheLastTryOfEachWriteDecides) {
    {
        auto change = ChangeLedger::open("subject", GetParam().description);
        for (const auto& [method, answer] : GetParam().writes) {
            const auto write = change->sending(method);
            if (!answer) continue;
            const auto* result = std::get_if<const char*>(&*answer);
            const bool taken = result && WriteMethods::takes(method, std::string(*result));
            change->answered(write, result ? (taken ? Outcome::taken : Outcome::refused) : std::get<Outcome>(*answer));
        }
    }
    const auto unheld = ChangeLedger::unheld();
    if (!GetParam().told) {
        EXPECT_TRUE(unheld.empty());
        return;
    }
    EXPECT_EQ(unheld, std::vector<ChangeLedger::Unheld>{*GetParam().told});
}

constexpr const char* kCut = "X5: remote cut on";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Taken", "X5: fence", {{"upWL", "1"}}, std::nullopt},
        OutcomeCase{"TakenOnTheSecondTry", kCut, {{"commYL", "1"}, {"commUpStat", Outcome::lost}, {"commUpStat", "1"}},
                    std::nullopt},
        OutcomeCase{"StoreRefusedTwice",
                    kCut,
                    {{"commYL", "1"}, {"commUpStat", "0"}, {"commUpStat", "0"}},
                    ChangeLedger::Unheld{"X5: remote cut on, then the state store", Outcome::refused}},
        // The owner number store answers "3" where the device holds the number already.
        OutcomeCase{"OwnerNumberHeldAlready", "X5: owner number 139", {{"commSOS", "1"}, {"commUpTel", "3"}},
                    std::nullopt},
        OutcomeCase{"AnotherStoreAnsweringThree",
                    kCut,
                    {{"commYL", "1"}, {"commUpStat", "3"}, {"commUpStat", "3"}},
                    ChangeLedger::Unheld{"X5: remote cut on, then the state store", Outcome::refused}},
        OutcomeCase{"RegistrationTakenItsNoteLost",
                    "account demo2: new account",
                    {{"AddUser", Outcome::taken}, {"addinfophone", Outcome::lost}},
                    ChangeLedger::Unheld{"account demo2: new account, then the note to the service", Outcome::lost}},
        OutcomeCase{"CommandLost", kCut, {{"commYL", Outcome::lost}}, ChangeLedger::Unheld{kCut, Outcome::lost}},
        OutcomeCase{"CommandRefusedOnItsSecondTry",
                    kCut,
                    {{"commYL", Outcome::lost}, {"commYL", "0"}},
                    ChangeLedger::Unheld{kCut, Outcome::refused}},
        OutcomeCase{"StillOut", "X5: fence alarm on", {{"upBtnWL", "1"}, {"upBtnWL", std::nullopt}},
                    ChangeLedger::Unheld{"X5: fence alarm on", Outcome::unanswered}},
        OutcomeCase{"NothingSent", kCut, {}, ChangeLedger::Unheld{kCut, Outcome::lost}}),
    [](const auto& info) { return std::string(info.param.name); });

// A later change of the same subject carries the user's choice: an earlier one, refused or still
// out, is no longer named; a change of another subject is.
TEST_F(ChangeLedgerTest, ALaterChangeOfTheSameSubjectReplacesTheEarlier) {
    {
        auto refused = ChangeLedger::open("upBtnWL 3", "X5: fence alarm off");
        refused->answered(refused->sending("upBtnWL"), Outcome::refused);
        auto other = ChangeLedger::open("upWL 3", "X5: fence");
        other->answered(other->sending("upWL"), Outcome::refused);
    }
    auto onItsWay = ChangeLedger::open("upBtnWL 3", "X5: fence alarm on");
    onItsWay->sending("upBtnWL");
    auto newest = ChangeLedger::open("upBtnWL 3", "X5: fence alarm off again");
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"X5: fence", Outcome::refused}}));
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"X5: fence alarm on", true, true},
                                                                           {"X5: fence alarm off again", false, false}}));
    onItsWay.reset();
    newest.reset();
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"X5: fence", Outcome::refused},
                                                                         {"X5: fence alarm off again", Outcome::lost}}));
}

// A write given up unanswered may land after any later change of its subject, whatever kind of
// change it is: the later one taken is named as one it may overwrite, unless it sent the same
// values, and whether it went out after the give-up or while the given-up write was still out.
// Changes of another subject (another setting of the device) are not marked.
TEST_F(ChangeLedgerTest, AChangeGivenUpMarksTheLaterChangesOfItsSubjectThatSendOtherValues) {
    const auto send = [](const std::string& subject, const std::string& method, const std::string& value,
                         std::optional<Outcome> outcome) {
        auto change = ChangeLedger::open(subject, method + " " + value);
        const auto write = change->sending(method, {{"sn", "9"}, {"mode", value}});
        if (outcome) change->answered(write, *outcome);
        return change;
    };
    const std::string workMode = WriteMethods::subject("commGZ", {{"sn", "9"}});
    send(workMode, "commGZ", "1", Outcome::unanswered);
    send(workMode, "commGZ", "1", Outcome::taken);
    EXPECT_EQ(ChangeLedger::unheld(), std::vector<ChangeLedger::Unheld>{}) << "the same value sent again";
    send(workMode, "commGZ", "12", Outcome::taken);
    send(WriteMethods::subject("commDD", {{"sn", "9"}}), "commDD", "12", Outcome::taken);
    send(WriteMethods::subject("commGZ", {{"sn", "8"}}), "commGZ", "12", Outcome::taken);
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"commGZ 12", Outcome::overwritable}}));

    const std::string fence = WriteMethods::subject("upBtnWL", {{"t_id", "3"}});
    auto earlier = send(fence, "upBtnWL", "0", std::nullopt);
    auto later = send(fence, "upBtnWL", "1", std::nullopt);
    earlier->answered(0, Outcome::unanswered);
    earlier.reset();
    later->answered(0, Outcome::taken);
    later.reset();
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"commGZ 12", Outcome::overwritable},
                                                                         {"upBtnWL 1", Outcome::overwritable}}));
}

// A refusal that says the thing is done already (bound, the name taken, the device moved) does not
// replace an earlier try of the same subject: the outcome is that try's where it was taken or may
// have landed; with no such try in this run, or after one refused or lost, it is a refusal.
TEST_F(ChangeLedgerTest, ARefusalAsDoneAlreadyTakesTheEarlierTrysOutcome) {
    const auto tryAgain = [](const std::string& subject, std::optional<Outcome> earlier, bool earlierStillOut = false) {
        std::shared_ptr<Change> first;
        if (earlier || earlierStillOut) {
            first = ChangeLedger::open(subject, subject);
            const auto write = first->sending("addter");
            if (earlier) first->answered(write, *earlier);
            if (!earlierStillOut) first.reset();
        }
        auto again = ChangeLedger::open(subject, subject);
        again->answered(again->sending("addter"), Outcome::taken);
        ChangeLedger::within(again, [] { ChangeLedger::answerDoneAlready(); });
    };
    tryAgain("given up", Outcome::unanswered);
    tryAgain("taken", Outcome::taken);
    tryAgain("still out", std::nullopt, true);
    tryAgain("refused", Outcome::refused);
    tryAgain("lost", Outcome::lost);
    tryAgain("none", std::nullopt);
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"given up", Outcome::unanswered},
                                                                         {"still out", Outcome::unanswered},
                                                                         {"refused", Outcome::refused},
                                                                         {"lost", Outcome::refused},
                                                                         {"none", Outcome::refused}}));
}

// A change of a device is named by the name the service holds the device by once the answers are
// in, not by what a screen showed at the tap (a rename on its way), whether still out or ended.
TEST_F(ChangeLedgerTest, AChangeOfADeviceIsNamedByTheNameTheServiceHolds) {
    ChangeLedger::deviceHeldAs("9", "小电驴");
    auto refused = ChangeLedger::open("commDD 9", "小电驴X: power-cut alarm on");
    refused->ofDevice("9");
    refused->answered(refused->sending("commDD"), Outcome::refused);
    refused.reset();
    auto out = ChangeLedger::open("commGZ 9", "小电驴X: work mode 1");
    out->ofDevice("9");
    auto unnamed = ChangeLedger::open("commGZ 8", "8: work mode 1");
    unnamed->ofDevice("8");
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"小电驴: power-cut alarm on", Outcome::refused}}));
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"小电驴: work mode 1", false, false},
                                                                           {"8: work mode 1", false, false}}));
    ChangeLedger::deviceHeldAs("9", "小电驴X");
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"小电驴X: power-cut alarm on", Outcome::refused}}));
}

// A device no record holds is named by what its changes were told, unless a change names it: the
// names of every device ever listed are not kept.
TEST_F(ChangeLedgerTest, TheNameOfADeviceNoRecordHoldsIsKeptOnlyWhileAChangeNamesIt) {
    ChangeLedger::deviceHeldAs("8", "旧名");
    ChangeLedger::deviceHeldAs("9", "小电驴");
    auto out = ChangeLedger::open("commGZ 9", "小电驴X: work mode 1");
    out->ofDevice("9");
    ChangeLedger::deviceForgotten("8");
    ChangeLedger::deviceForgotten("9");
    auto later = ChangeLedger::open("commGZ 8", "新名: work mode 1");
    later->ofDevice("8");
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"小电驴: work mode 1", false, false},
                                                                           {"新名: work mode 1", false, false}}));
}

// No write can go out past the ledger: one sent outside any change opens its own, named by its
// method and record; one sent within a change, or from the answer of a read sent within it while
// the change is held (by the poll the read is of), belongs to it.
TEST_F(ChangeLedgerTest, WritesAreEnrolledWhereverTheyAreSent) {
    std::optional<LedgerWrite> transfer;
    transfer.emplace("upTerChange", WriteMethods::Params{{"vip_id", "2"}, {"t_id", "7"}});
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"7: device transfer", true, false}}));
    LedgerWrite{"selTerList", {{"vid", "1"}}}.answered(Outcome::taken, [] { EXPECT_FALSE(ChangeLedger::current()); });

    auto poll = ChangeLedger::open("commYL 9", "小电驴: remote cut on");
    std::optional<LedgerWrite> read;
    ChangeLedger::within(poll, [&] { read.emplace("selFeedback", WriteMethods::Params{{"sn", "9"}}); });
    std::optional<LedgerWrite> store;
    read->answered(Outcome::taken, [&] { store.emplace("commUpStat", WriteMethods::Params{{"sn", "9"}}); });
    read.reset();
    poll.reset();
    EXPECT_EQ(ChangeLedger::pending().size(), 2u) << "the store joined the command's change";

    transfer->answered(Outcome::taken, [] {});
    transfer.reset();
    store->answered(Outcome::refused, [] {});
    store.reset();
    EXPECT_TRUE(ChangeLedger::pending().empty());
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"小电驴: remote cut on", Outcome::refused}}));
}

// A read holds no change: one sent from a taken rename's answer (the device's reload) leaves the
// rename to end, and its own answer runs outside any change.
TEST_F(ChangeLedgerTest, AReadSentFromAWritesAnswerLeavesTheChangeToEnd) {
    std::optional<LedgerWrite> rename;
    rename.emplace("upTerInfo", WriteMethods::Params{{"t_id", "3"}});
    std::optional<LedgerWrite> reload;
    rename->answered(Outcome::taken, [&] { reload.emplace("selTerInfo", WriteMethods::Params{{"t_id", "3"}}); });
    rename.reset();
    EXPECT_TRUE(ChangeLedger::pending().empty()) << "the reload holds the rename";
    reload->answered(Outcome::taken, [] { EXPECT_FALSE(ChangeLedger::current()); });
    EXPECT_TRUE(ChangeLedger::unheld().empty());
}

// Changes are named with their account once a second account has made one, whether still out or
// ended; while one account alone made them, the account goes without saying.
TEST_F(ChangeLedgerTest, AChangeIsNamedWithItsAccountWhereSeveralAccountsMadeChanges) {
    ChangeLedger::signedIn("demo");
    auto refused = ChangeLedger::open("upBtnWL 3", "X5: fence alarm off");
    refused->answered(refused->sending("upBtnWL"), Outcome::refused);
    refused.reset();
    auto demo = ChangeLedger::open("upTerInfo 3", "X5: device details");
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"X5: device details", false, false}}));
    ChangeLedger::signedIn("fleet");
    auto fleet = ChangeLedger::open("upTerInfo 8", "X6: device details");
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"[demo] X5: device details", false, false},
                                                                           {"[fleet] X6: device details", false, false}}));
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"[demo] X5: fence alarm off", Outcome::refused}}));
}

// A write that failed on its way: one that may have reached the service is given up, named as
// having no answer; one that cannot have reached it, or was answered badly, is lost.
TEST_F(ChangeLedgerTest, AFailedWriteIsGivenUpWhereItMayHaveReachedTheService) {
    using platform::net::FailureKind;
    const std::pair<FailureKind, Outcome> cases[] = {
        {FailureKind::TimedOut, Outcome::unanswered},     {FailureKind::ConnectionClosed, Outcome::unanswered},
        {FailureKind::TooLarge, Outcome::unanswered},     {FailureKind::ConnectFailed, Outcome::lost},
        {FailureKind::BadStatus, Outcome::lost},          {FailureKind::Cancelled, Outcome::lost},
    };
    for (const auto& [kind, outcome] : cases) {
        ChangeLedger::reset();
        LedgerWrite{"upBtnWL", {{"t_id", "2"}}}.failed({kind, "failed", 0}, [] {});
        EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"2: fence alarm", outcome}}))
            << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace tracker
