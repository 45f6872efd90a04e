/*
 * Exercises FeedbackPoll with a recording delegate and no screen. Each start sends a selFeedback
 * query, answers are fed through the fixture, and the loop advances six seconds between asks.
 * Three unanswered asks end a run with a resend event and flag 4, and a reply of 1 ends it at
 * once. The next run's third ask, the sixth in all, decides whether the poll gives up.
 */
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OrderVCFixture.h"
#include "commands/FeedbackPoll.h"
#include "service/form/GpsApiClient.h"

namespace tracker::testing_commands {
namespace {

// Records each delegate callback by name, in order, so a test can compare the whole sequence.
class Recorder : public FeedbackPollDelegate {
public:
    void feedbackAsked() override { events.push_back("asked"); }
    void feedbackReplied() override { events.push_back("replied"); }
    void feedbackResend() override { events.push_back("resend"); }
    void feedbackFailed() override { events.push_back("failed"); }
    void feedbackGaveUp() override { events.push_back("gave up"); }
    std::vector<std::string> events;
};

class FeedbackPollTest : public OrderVCFixture {};

TEST_F(FeedbackPollTest, WorksForAnyDelegateWithoutAScreen) {
    auto recorder = std::make_shared<Recorder>();
    auto poll = std::make_shared<FeedbackPoll>();
    poll->setDelegate(recorder);
    poll->start("ReStart", kSn);
    // The query carries cname, a jm built from the serial, and sn, in that order.
    EXPECT_EQ(query("selFeedback"), "cname=ReStart&jm=" + GpsApiClient::jmWithFields({kSn}) + "&sn=" + kSn);
    // The first ask goes out on start; each later one only after six seconds pass on the loop.
    for (int ask = 0; ask < 3; ++ask) {
        if (ask > 0) loop->advance(std::chrono::seconds(6));
        ASSERT_TRUE(answer("selFeedback", "0")) << ask;
    }
    EXPECT_FALSE(poll->isRunning());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"asked", "asked", "asked", "resend"}));
    EXPECT_EQ(poll->flag(), 4);

    poll->start("ReStart", kSn);
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_EQ(recorder->events.back(), "replied");
    EXPECT_FALSE(poll->isRunning());
}

// The sixth answer without the reply ends the poll: the command was not carried out, unless the
// answer says the device is there already or gets there once located.
TEST_F(FeedbackPollTest, TheSixthAnswerGivesUpUnlessTheDeviceIsThereOrLate) {
    // Answers 0, 2 and 7 on the sixth ask give up, while 3 and 4 end the poll without giving up.
    for (const auto& [sixth, gaveUp] : std::vector<std::pair<std::string, bool>>{
             {"0", true}, {"2", true}, {"7", true}, {"3", false}, {"4", false}}) {
        auto recorder = std::make_shared<Recorder>();
        auto poll = std::make_shared<FeedbackPoll>();
        poll->setDelegate(recorder);
        poll->start("ReStart", kSn);
        ASSERT_TRUE(answer("selFeedback", "0"));
        for (int ask = 0; ask < 2; ++ask) {
            loop->advance(std::chrono::seconds(6));
            ASSERT_TRUE(answer("selFeedback", "0"));
        }
        // The second start keeps counting from the first run, so its third answer is the sixth
        // overall.
        poll->start("ReStart", kSn);
        ASSERT_TRUE(answer("selFeedback", "0"));
        loop->advance(std::chrono::seconds(6));
        ASSERT_TRUE(answer("selFeedback", "0"));
        loop->advance(std::chrono::seconds(6));
        ASSERT_TRUE(answer("selFeedback", sixth));
        EXPECT_FALSE(poll->isRunning()) << sixth;
        EXPECT_EQ(recorder->events.back() == "gave up", gaveUp) << sixth;
    }
}

}  // namespace
}  // namespace tracker::testing_commands
