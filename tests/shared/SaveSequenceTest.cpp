#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/SaveSequence.h"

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

    std::shared_ptr<SaveSequence> sequence = std::make_shared<SaveSequence>();
    std::vector<std::string> sent;
    std::vector<SaveSequence::Done> answers;
};

TEST_F(SaveSequenceTest, ASaveWaitsForTheOneOnItsWayAndOnlyTheNewestWaitingGoesOut) {
    sequence->submit("alarm", save("off"));
    sequence->submit("alarm", save("on"));
    sequence->submit("alarm", save("off again"));
    EXPECT_EQ(sent, std::vector<std::string>{"off"});
    answer(0);
    answer(0);  // a second call of one save's end sends nothing more
    EXPECT_EQ(sent, (std::vector<std::string>{"off", "off again"}));
    answer(1);
    EXPECT_FALSE(sequence->sending());
    EXPECT_EQ(sequence->waiting(), 0u);
}

TEST_F(SaveSequenceTest, WaitingSavesOfOtherKindsKeepTheirTurn) {
    sequence->submit("alarm", save("alarm off"));
    sequence->submit("fence", save("radius 2000"));
    sequence->submit("alarm", save("alarm on"));
    answer(0);
    answer(1);
    EXPECT_EQ(sent, (std::vector<std::string>{"alarm off", "radius 2000", "alarm on"}));
}

}  // namespace
}  // namespace tracker
