#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/SaveSequence.h"

#include "service/ledger/ChangeLedger.h"

namespace tracker {
namespace {

// Saves record what they sent and keep their `done` for the test to answer them in turn.
class SaveSequenceTest : public ::testing::Test {
protected:
    SaveSequence::Send save(const std::string& value) {
        return [this, value](SaveSequence::Done done) {
            sent.push_back(value);
            answers.push_back(std::move(done));
        };
    }
    void answer(std::size_t index) { answers.at(index)(); }

    std::shared_ptr<SaveSequence> sequence = std::make_shared<SaveSequence>("X5 alarms");
    std::vector<std::string> sent;
    std::vector<SaveSequence::Done> answers;
};

TEST_F(SaveSequenceTest, ASaveWaitsForTheOneOnItsWayAndOnlyTheNewestWaitingGoesOut) {
    sequence->submit("alarm", "", save("off"));
    sequence->submit("alarm", "", save("on"));
    sequence->submit("alarm", "", save("off again"));
    EXPECT_EQ(sent, std::vector<std::string>{"off"});
    answer(0);
    answer(0);  // a second call of one save's end sends nothing more
    EXPECT_EQ(sent, (std::vector<std::string>{"off", "off again"}));
    answer(1);
    EXPECT_FALSE(sequence->sending());
    EXPECT_EQ(sequence->waiting(), 0u);
}

TEST_F(SaveSequenceTest, WaitingSavesOfOtherKindsKeepTheirTurn) {
    sequence->submit("alarm", "", save("alarm off"));
    sequence->submit("fence", "", save("radius 2000"));
    sequence->submit("alarm", "", save("alarm on"));
    answer(0);
    answer(1);
    EXPECT_EQ(sent, (std::vector<std::string>{"alarm off", "radius 2000", "alarm on"}));
}

// The program's end finds every save not yet answered, of every sequence, and which of them the
// user has chosen again since; a sequence whose saves are all answered, or that has gone, is no
// longer listed and is not kept alive by the list.
TEST_F(SaveSequenceTest, EverySaveNotYetAnsweredIsFoundUntilItsAnswerComes) {
    using Pending = ChangeLedger::Pending;
    ChangeLedger::reset();
    auto other = std::make_shared<SaveSequence>("X6 details");
    sequence->submit("alarm", "X5: alarm off", save("off"));
    sequence->submit("fence", "X5: fence", save("fence"));
    sequence->submit("alarm", "X5: alarm on", save("on"));
    other->submit("name", "X6: name", save("name"));
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<Pending>{{"X5: alarm off", true, true},
                                                                   {"X5: fence", false, false},
                                                                   {"X5: alarm on", false, false},
                                                                   {"X6: name", true, false}}));
    answer(0);
    answer(1);
    EXPECT_EQ(ChangeLedger::pending(), (std::vector<Pending>{{"X5: fence", true, false}, {"X5: alarm on", false, false}}));
    answer(2);
    answer(3);
    EXPECT_TRUE(ChangeLedger::pending().empty());

    std::weak_ptr<SaveSequence> gone = other;
    other->submit("name", "X6: name again", save("again"));
    other.reset();
    answers.clear();  // the transport let go of the save on its way unanswered
    EXPECT_TRUE(gone.expired()) << "the list keeps no sequence alive";
    EXPECT_TRUE(ChangeLedger::pending().empty());
}

// A save given up at its deadline may still land, after any later save of the same kind: a later
// save taken that sent another value is named as one the earlier may overwrite, also after the
// user chose again; one that sent the given-up value is not, nor is a save of another kind or record.
TEST_F(SaveSequenceTest, ASaveTakenAfterOneGivenUpMayBeOverwritten) {
    ChangeLedger::reset();
    const auto answered = [](const std::string& aco, Change::Outcome outcome) {
        return [aco, outcome](SaveSequence::Done done) {
            const auto change = ChangeLedger::current();
            change->answered(change->sending("upBtnWL", {{"t_id", "3"}, {"aco", aco}}), outcome);
            done();
        };
    };
    sequence->submit("alarm", "X5: fence alarm off", answered("0", Change::Outcome::unanswered));
    sequence->submit("alarm", "X5: fence alarm on", answered("1", Change::Outcome::taken));
    EXPECT_EQ(ChangeLedger::unheld(), (std::vector<ChangeLedger::Unheld>{{"X5: fence alarm on", Change::Outcome::overwritable}}));
    sequence->submit("alarm", "X5: fence alarm off again", answered("0", Change::Outcome::taken));
    EXPECT_TRUE(ChangeLedger::unheld().empty()) << "whatever lands, the service holds the switch off";
    sequence->submit("alarm", "X5: fence alarm on again", answered("1", Change::Outcome::taken));
    EXPECT_EQ(ChangeLedger::unheld(),
              (std::vector<ChangeLedger::Unheld>{{"X5: fence alarm on again", Change::Outcome::overwritable}}));
    sequence->submit("fence", "X5: fence", answered("1", Change::Outcome::taken));
    auto other = std::make_shared<SaveSequence>("X6 alarms");
    other->submit("alarm", "X6: fence alarm on", answered("1", Change::Outcome::taken));
    EXPECT_EQ(ChangeLedger::unheld().size(), 1u) << "another kind's and another record's saves are not overwritten";
    ChangeLedger::reset();
}

}  // namespace
}  // namespace tracker
