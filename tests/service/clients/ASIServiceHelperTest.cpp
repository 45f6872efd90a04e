/*
 * Tests how ASIServiceHelper queues requests, drops repeats in addQueue, and reports each outcome
 * and then the whole queue through its callbacks. Both tests drive the fixture's HTTP answers by
 * host name and then run the loop until idle, so every callback has fired before the checks. They
 * also check that the helper empties its lists after a run, and that a request that has already
 * ended is not sent again.
 */
#include "service/clients/ASIServiceHelper.h"

#include <gtest/gtest.h>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

// The request has no headers, so only the host in `url` decides which answer the fixture gives it.
std::shared_ptr<ServiceRequest> requestTo(const std::string& url) {
    platform::net::RequestSpec spec;
    spec.url = url;
    spec.body = "<e/>";
    return ServiceRequest::create(std::move(spec));
}

using ASIServiceHelperTest = testing::ScriptedServiceFixture;

TEST_F(ASIServiceHelperTest, QueueListsEachRequestOnceAndReportsThemAll) {
    support::Answer ok;
    ok.body = "<a/>";
    http->respondTo("ok.example", ok);
    http->respondTo("bad.example", support::Answer::failing(platform::net::FailureKind::ConnectionClosed));

    ASIServiceHelper helper;
    auto first = requestTo("http://ok.example/");
    auto second = requestTo("http://bad.example/");
    second->setUserInfo({{"id", "2"}});
    helper.addQueue(first);
    // Adding the same pointer a second time is ignored, which is why the list below holds two
    // entries and not three.
    helper.addQueue(first);
    helper.addQueue(second);
    EXPECT_EQ(helper.requestList().size(), 2u);

    std::vector<std::string> events;
    helper.startQueueFailedComplete(
        [&](ServiceRequest& r) { events.push_back("finish " + r.spec().url); },
        [&](const platform::net::Error&, const UserInfo& info) { events.push_back("failed " + info.at("id")); },
        [&](const ASIServiceHelper::RequestList& results, ServiceQueue&) {
            // The complete callback receives only the requests that succeeded: one of the two
            // here, so the failed request is left out.
            events.push_back("complete " + std::to_string(results.size()));
            EXPECT_EQ(results.front(), first);
        });
    loop->runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finish http://ok.example/", "failed 2", "complete 1"}));
    // Both lists are empty once the queue has reported, so the same helper can take a new queue.
    EXPECT_TRUE(helper.requestList().empty());
    EXPECT_TRUE(helper.queueResults().empty());

    // Unlike addQueue, addQueues keeps the repeat, so the list holds two entries.
    helper.addQueues({second, second});
    EXPECT_EQ(helper.requestList().size(), 2u) << "a given list is taken as it is";
}

TEST_F(ASIServiceHelperTest, AListWithARepeatedOrEndedRequestStillCompletes) {
    http->respondAlways("ok.example", support::Answer(200, "text/xml", "<a/>"));
    ASIServiceHelper helper;
    std::vector<std::string> events;
    helper.setFinishBlock([&](ServiceRequest&) { events.push_back("finish"); });
    helper.setCompleteBlock([&](const ASIServiceHelper::RequestList& results, ServiceQueue&) {
        events.push_back("complete " + std::to_string(results.size()));
    });
    auto request = requestTo("http://ok.example/");
    // The same request is listed twice, yet the finish block runs once and the result list counts
    // 1.
    helper.addQueues({request, request});
    helper.startQueue();
    loop->runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finish", "complete 1"}));

    helper.addQueue(request);  // it has ended: the queue has nothing to wait for
    helper.startQueue();
    loop->runUntilIdle();
    EXPECT_EQ(events.back(), "complete 0");
    // Across both runs only one HTTP request goes out, because the second queue only holds a
    // request that has already ended.
    EXPECT_EQ(http->requests().size(), 1u);
}

}  // namespace
}  // namespace tracker
