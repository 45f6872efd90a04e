/*
 * Tests a center where observe ties a handler to a name and returns an Observation that keeps it
 * alive, and post queues the notification on the main run loop, so handlers run only when the loop
 * turns. Ending, moving over or resetting an Observation drops its handler even for posts already
 * queued. Handlers may end or start observations while one is being delivered, and posts from
 * other threads and a center that dies before its loop turns are covered too.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/RunLoop.h"

using platform::Notification;
using platform::NotificationCenter;
using platform::Observation;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::RunLoop> loop =
        std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    NotificationCenter center;
    std::vector<std::string> received;

    // The loop is installed for each test and removed after, so posts here reach this loop alone.
    NotificationCenterTest() { platform::installMainLoop(loop); }
    ~NotificationCenterTest() override { platform::installMainLoop(nullptr); }

    // The handler records "who:name", plus "=content" when the user information has a content
    // entry, so each line shows which observer got what.
    NotificationCenter::Handler record(std::string who) {
        return [this, who](const Notification& n) {
            auto content = n.userInfo.find("content");
            received.push_back(who + ":" + n.name + (content == n.userInfo.end() ? "" : "=" + content->second));
        };
    }
};

TEST_F(NotificationCenterTest, DeliversByNameOnTheMainLoopWithUserInformation) {
    auto first = center.observe("sendDeviceMessage", record("add"));
    auto second = center.observe("novbtn", record("replay"));
    auto third = center.observe("sendDeviceMessage", record("other"));

    center.post("sendDeviceMessage", {{"content", "868120123456789"}});
    center.post("novbtn");
    center.post("unobserved");
    EXPECT_TRUE(received.empty());  // nothing until the loop turns

    loop->runUntilIdle();
    // Posts arrive in the order made; observers of one name run in the order they were added; the
    // unobserved post adds nothing.
    EXPECT_EQ(received, (std::vector<std::string>{"add:sendDeviceMessage=868120123456789",
                                                  "other:sendDeviceMessage=868120123456789", "replay:novbtn"}));
}

TEST_F(NotificationCenterTest, ObserverGoesWithItsObservation) {
    auto kept = center.observe("novbtn", record("kept"));
    {
        auto gone = center.observe("novbtn", record("gone"));
        center.post("novbtn");
    }  // its owner left before the loop turned
    Observation moved = center.observe("novbtn", record("moved"));
    Observation target = std::move(moved);
    // Assigning an empty Observation ends the one that was moved into target.
    target = Observation();

    loop->runUntilIdle();
    EXPECT_EQ(received, (std::vector<std::string>{"kept:novbtn"}));
}

TEST_F(NotificationCenterTest, HandlerMayEndAnotherObservationOrStartOne) {
    Observation second;
    Observation added;
    auto first = center.observe("novbtn", [&](const Notification&) {
        received.push_back("first");
        second.reset();
        added = center.observe("novbtn", record("added"));
    });
    second = center.observe("novbtn", record("second"));

    center.post("novbtn");
    loop->runUntilIdle();
    // The second observer was ended before its turn, and the one added during delivery is not
    // called for the post already underway.
    EXPECT_EQ(received, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, PostFromAnotherThreadIsDeliveredOnTheLoop) {
    auto observation = center.observe("sendDeviceMessage", record("add"));
    std::thread([this] { center.post("sendDeviceMessage", {{"content", "x"}}); }).join();
    // Joining the thread is not enough: delivery waits for the loop.
    EXPECT_TRUE(received.empty());
    loop->runUntilIdle();
    EXPECT_EQ(received, (std::vector<std::string>{"add:sendDeviceMessage=x"}));
}

TEST_F(NotificationCenterTest, ObservationOutlivingItsCenterIsHarmless) {
    Observation observation;
    {
        NotificationCenter shortLived;
        observation = shortLived.observe("novbtn", record("x"));
        shortLived.post("novbtn");
    }
    loop->runUntilIdle();
    // The center is gone, so this reset and the queued post both do nothing.
    observation.reset();
    EXPECT_TRUE(received.empty());
}

}  // namespace
