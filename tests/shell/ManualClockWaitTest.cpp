#include "shell/ManualClockWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/RunLoop.h"

namespace tracker::shell {
namespace {

using namespace std::chrono_literals;

// Requests answered by threads of their own, as the transport's worker answers: each answer is
// posted to the loop and only counts as done once it has run there.
class ManualClockWaitTest : public ::testing::Test {
protected:
    ~ManualClockWaitTest() override {
        for (auto& t : answering) t.join();
    }

    // A request that is answered from another thread only once someone asks whether it is in flight.
    void startRequest(std::string name, std::function<void()> onAnswer = {}) {
        ++inFlight;
        pending.push_back({std::move(name), std::move(onAnswer)});
    }
    std::size_t requestsInFlight() {
        for (auto& request : pending) {
            answering.emplace_back([this, request] {
                loop.post([this, request] {
                    events.push_back(request.name + "@" + std::to_string((loop.now() - start) / 1ms));
                    if (request.onAnswer) request.onAnswer();
                    --inFlight;
                });
            });
        }
        pending.clear();
        return inFlight;
    }
    ManualClockWait waitFor(platform::Duration bound) {
        return ManualClockWait(loop, [this] { return requestsInFlight(); }, bound);
    }

    struct Request {
        std::string name;
        std::function<void()> onAnswer;
    };
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::RunLoop loop{clock};
    const platform::TimePoint start = clock->now();
    std::size_t inFlight = 0;
    std::vector<Request> pending;
    std::vector<std::thread> answering;
    std::vector<std::string> events;
};

TEST_F(ManualClockWaitTest, AnswersAndWhatTheyStartArriveBeforeTimeMoves) {
    startRequest("list", [this] {
        startRequest("details");
        loop.after(50ms, [this] { events.push_back("timer@" + std::to_string((loop.now() - start) / 1ms)); });
    });
    auto wait = waitFor(5s);
    wait(100ms);
    EXPECT_EQ(events, (std::vector<std::string>{"list@0", "details@0", "timer@50"}));
    EXPECT_EQ(clock->now() - start, 100ms);
}

TEST_F(ManualClockWaitTest, ARequestThatNeverAnswersHoldsTimeBackOnlyForTheBound) {
    ++inFlight;  // never answered
    auto wait = waitFor(0s);
    wait(1h);
    EXPECT_EQ(clock->now() - start, 1h);
}

}  // namespace
}  // namespace tracker::shell
