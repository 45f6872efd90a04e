/*
 * Tests ServiceHelper, which builds SOAP POST requests from ServiceArgs and sends them in three
 * ways: synchronously, asynchronously with results going to a delegate or to per-call callbacks,
 * and as a queue. Recorder logs every delegate call as a string, so each test compares the order
 * of events. The tests cover how a new delegate call cancels the running one, how a queue handles
 * repeats and restarts, how a destroyed helper cancels its request, and how an allocation failure
 * in a callback becomes a failure report.
 */
#include "service/clients/ServiceHelper.h"

#include <gtest/gtest.h>

#include <new>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

// Every request built here carries the tempuri namespace and one SOAP parameter, and posts to
// `url`.
ServiceArgs argsFor(const std::string& method, const std::string& url = "http://soap.example/svc") {
    ServiceArgs args;
    args.setServiceURL(url);
    args.setServiceNameSpace("http://tempuri.org/");
    args.setMethodName(method);
    args.setSoapParams(SoapParams{{"sn", "1"}});
    return args;
}

class Recorder : public ServiceHelperDelegate {
public:
    void progressRequest(ServiceRequest& request) override { events.push_back("progress " + request.spec().url); }
    void finishSoapRequest(const std::shared_ptr<ServiceResult>& result) override {
        events.push_back("finish " + result->methodName());
    }
    void failedSoapRequest(const platform::net::Error&, const UserInfo& info) override {
        // Requests without an "id" in their user info are logged as "failed -".
        events.push_back("failed " + (info.count("id") ? info.at("id") : std::string("-")));
    }
    void finishQueueComplete(const ServiceResultList& results) override {
        events.push_back("queue " + std::to_string(results.size()));
    }
    std::vector<std::string> events;
};

class ServiceHelperTest : public testing::ScriptedServiceFixture {
protected:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ServiceHelperTest, RequestsCarryTheirEnvelopeAndHeaders) {
    const auto args = argsFor("getTerminalB", "http://soap.example:8080/svc");
    const auto request = ServiceHelper::commonSharedRequest(args);
    EXPECT_EQ(request->spec().url, "http://soap.example:8080/svc");
    EXPECT_EQ(request->spec().method, "POST");
    EXPECT_EQ(request->spec().timeout, std::chrono::seconds(30));
    EXPECT_EQ(request->spec().body, args.soapMessage());
    // Host keeps the port from the URL, and Content-Length is the byte size of the SOAP envelope.
    EXPECT_EQ(request->header("Host"), "soap.example:8080");
    EXPECT_EQ(request->header("Content-Length"), std::to_string(args.soapMessage().size()));
    // The namespace already ends in a slash and the header has no doubled slash. The direct calls
    // below show soapAction adds a slash after "urn:ns", and also after an empty namespace.
    EXPECT_EQ(request->header("SOAPAction"), "http://tempuri.org/getTerminalB");

    EXPECT_EQ(ServiceHelper::soapAction("urn:ns", "m"), "urn:ns/m");
    EXPECT_EQ(ServiceHelper::soapAction("", "m"), "/m");
}

TEST_F(ServiceHelperTest, SynchronousCalls) {
    ServiceHelper helper;
    http->respondTo("soap.example", reply(200, "<a/>"));
    std::optional<platform::net::Error> error;
    // On success the out-parameter error is left unset. On failure, below, it holds the failure
    // kind and the result reports no success.
    EXPECT_TRUE(helper.syncServiceError(argsFor("upInfo"), error)->success());
    EXPECT_EQ(error, std::nullopt);

    http->respondTo("soap.example", support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    const auto result = helper.syncServiceError(argsFor("upInfo"), error);
    EXPECT_FALSE(result->success());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, platform::net::FailureKind::ConnectFailed);
}

TEST_F(ServiceHelperTest, DelegateCallsOneAtATime) {
    ServiceHelper helper(recorder);
    std::vector<std::string> finishes;
    // The finish callback given here is kept by the helper, and later delegate-style calls also
    // report to it.
    helper.startQueueFailedComplete([&](const auto& r) { finishes.push_back(r->methodName()); }, nullptr, nullptr);
    // An empty queue still reports to the delegate, as "queue 0".
    loop->runUntilIdle();  // the empty queue reports and is done

    helper.asynService(argsFor("first"));
    helper.asynService(argsFor("second"));
    // Starting the second call cancels the first. Both log progress, but only "second" finishes.
    EXPECT_TRUE(http->requests()[0].cancelled);
    http->answerPending("soap.example", reply(200, "<a/>"));
    loop->runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"queue 0", "progress http://soap.example/svc",
                                                         "progress http://soap.example/svc", "finish second"}));
    EXPECT_EQ(finishes, std::vector<std::string>{"second"}) << "the instance's finish callback hears delegate calls";

    http->respondTo("soap.example", support::Answer::failing(platform::net::FailureKind::TimedOut));
    helper.asynService(argsFor("third"));
    loop->runUntilIdle();
    // The third request has no user info, so the delegate logs "failed -".
    EXPECT_EQ(recorder->events.back(), "failed -");
}

TEST_F(ServiceHelperTest, CallbackCallsReportToTheirOwnCallbacks) {
    ServiceHelper helper(recorder);
    int progress = 0;
    std::vector<std::string> outcomes;
    http->respondTo("soap.example", reply(200, "<a/>"));
    // Only this call has a progress callback, so the counter ends at 1.
    helper.asynServiceProgressSuccessFailed(
        argsFor("upInfo"), [&](ServiceRequest&) { ++progress; },
        [&](const std::shared_ptr<ServiceResult>& r) { outcomes.push_back("ok " + r->methodName()); },
        [&](const platform::net::Error&, const UserInfo&) { outcomes.push_back("failed"); });
    http->respondTo("soap.example", support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    helper.asynServiceSuccessFailed(
        argsFor("upWL"), [&](const std::shared_ptr<ServiceResult>&) { outcomes.push_back("ok"); },
        [&](const platform::net::Error& e, const UserInfo&) {
            outcomes.push_back(e.kind == platform::net::FailureKind::ConnectFailed ? "connect failed" : "?");
        });
    loop->runUntilIdle();
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok upInfo", "connect failed"}));
    // Results of callback calls go only to their own callbacks, so the delegate's log stays empty.
    EXPECT_TRUE(recorder->events.empty()) << "callback calls do not reach the delegate";
}

TEST_F(ServiceHelperTest, QueueReportsEachRequestThenTheWholeQueue) {
    ServiceHelper helper(recorder);
    auto ok = helper.requestWithServerArgs(argsFor("upInfo", "http://ok.example/"));
    auto bad = helper.requestWithServerArgs(argsFor("upWL", "http://bad.example/"));
    bad->setUserInfo({{"id", "7"}});
    http->respondTo("ok.example", reply(200, "<a/>"));
    http->respondTo("bad.example", support::Answer::failing(platform::net::FailureKind::TimedOut));
    helper.addQueue(ok);
    helper.addQueue(bad);

    std::vector<std::size_t> completed;
    // Null finish and failed callbacks leave those reports to the delegate. The complete callback
    // counts only the one success, which matches the delegate's "queue 1".
    helper.startQueueFailedComplete(nullptr, nullptr, [&](const ServiceResultList& results) { completed.push_back(results.size()); });
    loop->runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish upInfo", "failed 7", "queue 1"}));
    EXPECT_EQ(completed, std::vector<std::size_t>{1});
    EXPECT_TRUE(helper.requestList().empty());
    EXPECT_TRUE(helper.queueResults().empty());
}

TEST_F(ServiceHelperTest, QueueFinishesWhenARequestIsListedTwiceOrTheQueueStartsAgain) {
    ServiceHelper helper(recorder);
    auto first = helper.requestWithServerArgs(argsFor("upInfo", "http://one.example/"));
    auto second = helper.requestWithServerArgs(argsFor("upWL", "http://two.example/"));
    // addRangeQueue takes the list with `first` repeated, yet the assertion below shows it is sent
    // only once.
    helper.addRangeQueue({first, first, second});
    helper.startQueue();
    ASSERT_EQ(http->requests().size(), 2u) << "a request listed twice is sent once";
    http->answerPending("one.example", reply(200, "<a/>"));
    loop->runUntilIdle();

    // Restarting the queue cancels the request still waiting and sends it again. The finished one
    // is not resent, and the queue then reports both results.
    helper.startQueue();  // again, while the second one still waits
    EXPECT_TRUE(http->requests()[1].cancelled);
    ASSERT_EQ(http->requests().size(), 3u) << "the interrupted request is sent again, the finished one is not";
    http->answerPending("two.example", reply(200, "<b/>"));
    loop->runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish upInfo", "finish upWL", "queue 2"}));
    EXPECT_TRUE(helper.requestList().empty());
    EXPECT_TRUE(helper.queueResults().empty());
}

TEST_F(ServiceHelperTest, GoingSenderCancelsItsRequest) {
    {
        ServiceHelper helper(recorder);
        // Destroying the helper right after sending cancels its request. Running the loop
        // afterwards adds nothing beyond the progress event already logged.
        helper.asynService(argsFor("upInfo"));
    }
    EXPECT_TRUE(http->requests()[0].cancelled);
    loop->runUntilIdle();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"progress http://soap.example/svc"});
}

// An answer its receiver cannot hold for want of memory (an injected failure) is a failed one.
TEST_F(ServiceHelperTest, AnAnswerThatCannotBeHeldIsAFailedAnswer) {
    ServiceHelper helper(recorder);
    std::vector<std::string> outcomes;
    http->respondTo("soap.example", reply(200, "<a/>"));
    helper.asynServiceSuccessFailed(
        argsFor("upWL"), [](const std::shared_ptr<ServiceResult>&) { throw std::bad_alloc(); },
        [&](const platform::net::Error& e, const UserInfo&) {
            outcomes.push_back(e.kind == platform::net::FailureKind::TooLarge ? "too large" : "?");
        });
    loop->runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"too large"}));
}

}  // namespace
}  // namespace tracker
