/*
 * Tests ScriptedHttp, a fake transport that installs itself as the global platform::net::http()
 * and answers from a script instead of the network. Its answers are posted onto a RunLoop driven
 * by a ManualClock. The fixture therefore installs the loop before each test and clears both
 * globals after it, and each test releases answers with runUntilIdle or advance. Scripted answers
 * match on a URL fragment: respondTo entries are used once and in order, respondAlways repeats,
 * and setDefaultAnswer covers the rest. Every request is recorded so it can be inspected later.
 */
#include "support/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"

using namespace std::chrono_literals;
using platform::net::Error;
using platform::net::FailureKind;
using platform::net::Response;
using support::Answer;
using support::RequestKind;
using support::ScriptedHttp;

namespace {

class ScriptedHttpTest : public ::testing::Test {
protected:
    void SetUp() override { platform::installMainLoop(loop); }
    void TearDown() override {
        // Both globals are cleared, so the next test starts without this fixture's fake or loop.
        platform::net::installHttp(nullptr);
        platform::installMainLoop(nullptr);
    }

    // Sends a GET whose outcome lands in `events` as "ok:<body>" or "fail:<kind>".
    void get(const std::string& url, platform::net::QueryItems query = {}) {
        // Only text/xml is accepted, so a scripted answer of any other type arrives as a
        // BadContentType failure, as the second test shows.
        http->get({url, std::move(query), {"text/xml"}},
                  [this](Response r) { events.push_back("ok:" + r.body); },
                  [this](Error e) { events.push_back("fail:" + std::to_string(static_cast<int>(e.kind))); });
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>(clock);
    std::shared_ptr<ScriptedHttp> http = ScriptedHttp::install();
    std::vector<std::string> events;
};

// Matches the fixture's failure format, so expected events can be written as failed(kind).
std::string failed(FailureKind kind) { return "fail:" + std::to_string(static_cast<int>(kind)); }

TEST_F(ScriptedHttpTest, AnswersComeThroughTheLoopInScriptOrder) {
    EXPECT_EQ(&platform::net::http(), http.get());
    http->respondTo("selTerList", {200, "text/xml", "first"});
    http->respondTo("selTerList", {200, "text/xml", "second"});
    http->respondAlways("selTerList", {200, "text/xml", "always"});
    // The fifth field is a delay: this answer is posted 3s later on the manual clock, so it only
    // arrives after advance(3s).
    http->respondTo("userLogin", {200, "text/xml", "late", {}, 3s});
    http->setDefaultAnswer(Answer::failing(FailureKind::ConnectFailed));

    get("http://h/gpsAPI.asmx/selTerList", {{"count", "20"}, {"search", ""}});
    get("http://h/gpsAPI.asmx/userLogin");
    get("http://h/gpsAPI.asmx/selTerList");
    get("http://h/gpsAPI.asmx/selTerList");
    get("http://h/gpsAPI.asmx/selTerList");
    get("http://h/gpsAPI.asmx/selWL");
    EXPECT_TRUE(events.empty()) << "answers are posted, never given during the call";

    // Trace of the six GETs. The three selTerList respondTo answers would be "first" and "second",
    // but the queue then runs dry, so the next two selTerList calls take the respondAlways
    // "always". selWL matches nothing and gets the default ConnectFailed. userLogin is still
    // waiting on its 3s delay.
    loop->runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"ok:first", "ok:second", "ok:always", "ok:always",
                                                failed(FailureKind::ConnectFailed)}));
    loop->advance(3s);
    EXPECT_EQ(events.back(), "ok:late");

    ASSERT_EQ(http->requests().size(), 6u);
    EXPECT_EQ(http->requests()[0].kind, RequestKind::Get);
    // Query items are encoded in the order given, and an empty value still keeps its "search="
    // key. The recorded url appends that query after "?".
    EXPECT_EQ(http->requests()[0].query, "count=20&search=");
    EXPECT_EQ(http->requests()[0].url, "http://h/gpsAPI.asmx/selTerList?count=20&search=");
    // Four of the six requests matched the selTerList fragment.
    EXPECT_EQ(http->requestsTo("selTerList").size(), 4u);
}

TEST_F(ScriptedHttpTest, GetFailsOnStatusAndTypeLikeTheRealTransport) {
    http->respondTo("a", {404, "text/xml", "<GPS/>"});
    http->respondTo("b", {200, "application/json", "{}"});
    // This content type carries a charset parameter and still passes, so acceptance compares only
    // the media type.
    http->respondTo("c", {200, "text/xml; charset=utf-8", "<GPS/>"});
    get("http://h/a");
    get("http://h/b");
    get("http://h/c");
    loop->runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{failed(FailureKind::BadStatus), failed(FailureKind::BadContentType),
                                                "ok:<GPS/>"}));
}

TEST_F(ScriptedHttpTest, UnscriptedRequestWaitsUntilTheTestAnswersIt) {
    get("http://h/selTerGZ");
    // Even 60s of clock time brings no answer and no timeout for an unscripted GET; it stays
    // pending until answerPending is called.
    loop->advance(60s);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(http->pendingCount(), 1u);
    // answerPending returns false when no pending request matches the fragment, and it leaves the
    // unmatched request waiting.
    EXPECT_FALSE(http->answerPending("other", {200, "text/xml", "x"}));
    EXPECT_TRUE(http->answerPending("selTerGZ", {200, "text/xml", "now"}));
    loop->runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string>{"ok:now"});
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(ScriptedHttpTest, RequestObjectIsRecordedAndCancelSilencesIt) {
    http->respondAlways("/soap", {500, "text/xml", "<fault/>", {}, 1s});
    int callbacks = 0;
    auto request = http->newRequest({"http://h/soap", "POST", {{"SOAPAction", "ns/selTer"}}, "<env/>", 60s});
    // Through a request object, a 500 status still arrives as a Response, not an Error. The get
    // path, by contrast, rejects the same status as BadStatus.
    request->startAsynchronous([&](Response r) { EXPECT_EQ(r.status, 500); ++callbacks; },
                               [&](Error) { ADD_FAILURE() << "a status is no failure"; });
    auto cancelled = http->newRequest({"http://h/soap", "POST", {}, "", 60s});
    cancelled->startAsynchronous([&](Response) { ++callbacks; }, [&](Error) { ++callbacks; });
    cancelled->cancel();
    // Destroying a started request cancels it too.
    auto dropped = http->newRequest({"http://h/soap", "POST", {}, "", 60s});
    dropped->startAsynchronous([&](Response) { ++callbacks; }, [&](Error) { ++callbacks; });
    dropped.reset();

    // After 1s only the first request's answer is delivered. The cancelled and dropped requests
    // are still recorded but never call back.
    loop->advance(1s);
    EXPECT_EQ(callbacks, 1);
    const auto& sent = http->requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].kind, RequestKind::Request);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "<env/>");
    EXPECT_EQ(platform::net::headerValue(sent[0].headers, "soapaction"), "ns/selTer");
    EXPECT_FALSE(sent[0].cancelled);
    EXPECT_TRUE(sent[1].cancelled);
    EXPECT_TRUE(sent[2].cancelled);

    // Synchronous kinds answer at once; with nothing scripted they time out.
    platform::net::RequestSpec plain;
    plain.url = "http://h/soap";
    // startSynchronous returns a variant of Response or Error and answers at once from the
    // respondAlways entry, without running the loop.
    EXPECT_EQ(std::get<Response>(http->newRequest(plain)->startSynchronous()).body, "<fault/>");
    http->respondTo("time.example", {200, "text/html", "", {{"Date", "Thu, 12 May 2016 10:00:00 GMT"}}});
    const auto clock = http->blockingGet("http://time.example/", 2s);
    EXPECT_EQ(platform::net::headerValue(std::get<Response>(clock).headers, "Date"), "Thu, 12 May 2016 10:00:00 GMT");
    // The single respondTo entry for time.example was used by the previous call, and no default
    // answer is set, so this blocking call reports TimedOut instead of waiting.
    EXPECT_EQ(std::get<Error>(http->blockingGet("http://time.example/", 2s)).kind, FailureKind::TimedOut);
    EXPECT_EQ(http->lastRequest().kind, RequestKind::BlockingGet);
    EXPECT_EQ(http->lastRequest().timeout, 2s);
}

}  // namespace
