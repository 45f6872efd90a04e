#include "service/ledger/ChangeLedger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/ledger/LedgerWrite.h"

namespace tracker {
namespace {

using Outcome = Change::Outcome;

class ChangeLedgerTest : public ::testing::Test {
protected:
    ChangeLedgerTest() { ChangeLedger::reset(); }
    ~ChangeLedgerTest() override { ChangeLedger::reset(); }
};

struct OutcomeCase {
    const char* name;
    // Each write's method and its outcome (none: still out when the change ends).
    std::vector<std::pair<std::string, std::optional<Outcome>>> writes;
    // None: the service holds the change.
    std::optional<Outcome> told;
};

class ChangeOutcomeTest : public ChangeLedgerTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The last try of each method counts, and the worst of the methods: a command taken whose store
// is refused twice is not held.
TEST_P(ChangeOutcomeTest, TheLastTryOfEachWriteDecides) {
    {
        auto change = ChangeLedger::open("subject", "X5: remote cut on");
        for (const auto& [method, outcome] : GetParam().writes) {
            const auto write = change->sending(method);
            if (outcome) change->answered(write, *outcome);
        }
    }
    const auto unheld = ChangeLedger::unheld();
    if (!GetParam().told) {
        EXPECT_TRUE(unheld.empty());
        return;
    }
    EXPECT_EQ(unheld, (std::vector<ChangeLedger::Unheld>{{"X5: remote cut on", *GetParam().told}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeOutcomeTest,
    ::testing::Values(OutcomeCase{"Taken", {{"upWL", Outcome::taken}}, std::nullopt},
                      OutcomeCase{"TakenOnTheSecondTry",
                                  {{"commYL", Outcome::taken}, {"commUpStat", Outcome::lost}, {"commUpStat", Outcome::taken}},
                                  std::nullopt},
                      OutcomeCase{"StoreRefusedTwice",
                                  {{"commYL", Outcome::taken}, {"commUpStat", Outcome::refused}, {"commUpStat", Outcome::refused}},
                                  Outcome::refused},
                      OutcomeCase{"CommandLost", {{"commYL", Outcome::lost}}, Outcome::lost},
                      OutcomeCase{"StillOut", {{"upBtnWL", Outcome::taken}, {"upBtnWL", std::nullopt}}, Outcome::unanswered},
                      OutcomeCase{"NothingSent", {}, Outcome::lost}),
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

// No write can go out past the ledger: one sent outside any change opens its own, named by its
// method and record; one sent within a change, or from the answer of a request sent within it,
// belongs to it; a read holds the change it was sent within until its answer has run.
TEST_F(ChangeLedgerTest, WritesAreEnrolledWhereverTheyAreSent) {
    std::optional<LedgerWrite> transfer;
    transfer.emplace("upTerChange", WriteMethods::Params{{"vip_id", "2"}, {"t_id", "7"}});
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<ChangeLedger::Pending>{{"7: device transfer", true, false}}));
    std::optional<LedgerWrite> read;
    LedgerWrite{"selTerList", {{"vid", "1"}}}.answered(Outcome::taken, [] { EXPECT_FALSE(ChangeLedger::current()); });

    ChangeLedger::within(ChangeLedger::open("commYL 9", "小电驴: remote cut on"), [&] {
        read.emplace("selFeedback", WriteMethods::Params{{"sn", "9"}});
    });
    EXPECT_EQ(ChangeLedger::pending().size(), 2u) << "the read holds its change";
    std::optional<LedgerWrite> store;
    read->answered(Outcome::taken, [&] { store.emplace("commUpStat", WriteMethods::Params{{"sn", "9"}}); });
    read.reset();
    EXPECT_EQ(ChangeLedger::pending().size(), 2u) << "the store joined the command's change";

    transfer->answered(Outcome::taken, [] {});
    transfer.reset();
    store->answered(Outcome::refused, [] {});
    store.reset();
    EXPECT_TRUE(ChangeLedger::pending().empty());
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"小电驴: remote cut on", Outcome::refused}}));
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
