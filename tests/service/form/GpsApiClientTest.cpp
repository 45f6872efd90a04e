/*
 * Exercises the form-route client, which sends GET requests with name-sorted, percent-escaped
 * query parameters, signs subjects with a digest over the configured key, and judges each answer
 * by its status and content type. Each test goes through the scripted fixture's fake HTTP layer.
 * Answers are registered per method, send() issues the request and turns the loop until idle, and
 * the Outcome it returns records which callback ran and what it saw. The last test checks that a
 * failure thrown inside the success callback comes back through the failure callback within the
 * ledger change that was open when the request went out.
 */
#include "service/form/GpsApiClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "service/ledger/ChangeLedger.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using platform::net::FailureKind;

// The web_key setting for every test. The digest expectations below depend on it, so changing it
// changes every expected jm value.
constexpr const char* kWebKey = "0123456789abcdefghij";

using support::Answer;

class GpsApiClientTest : public testing::ScriptedServiceFixture {
protected:
    // Every request in these tests goes to this fixed host and is signed with this key, because
    // the settings are applied before any test body runs.
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        testing::useSettings({{"service_host", "127.0.0.1:8080"}, {"web_key", kWebKey}});
    }

    // Counting both callbacks lets a test tell a success from a failure and catch a callback that
    // ran twice. result, items and failure stay empty unless the matching callback set them.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        std::optional<std::string> result;
        std::size_t items = 0;
        std::optional<FailureKind> failure;
    };

    // Sends one request and runs the loop until its callback has run.
    std::shared_ptr<Outcome> send(const std::string& method, GpsApiClient::Params params) {
        auto outcome = std::make_shared<Outcome>();
        GpsApiClient::requestMethod(
            method, std::move(params),
            [outcome](GpsEnvelope envelope) {
                ++outcome->successes;
                outcome->result = envelope.result();
                outcome->items = envelope.items().size();
            },
            [outcome](platform::net::Error error) {
                ++outcome->failures;
                outcome->failure = error.kind;
            });
        // Callbacks must be deferred to the loop. If either one ran synchronously inside
        // requestMethod, this check fails.
        EXPECT_EQ(outcome->successes + outcome->failures, 0) << "a callback ran before the loop turned";
        loop->runUntilIdle();
        return outcome;
    }
};

// Parameters are ordered by name in byte order. "t_id" comes before "tname" because '_' sorts
// below 'n', and "a b" comes before "a[b].c" because a space sorts below '['. Equal names keep the
// order they were given in, which yields a=0&k=2&k=1.
TEST_F(GpsApiClientTest, QueryIsSortedByNameAndEscaped) {
    struct QueryCase {
        const char* name;
        GpsApiClient::Params params;
        std::string query;
    };
    // A space becomes %20, not '+'. An empty value still yields "name=", and no parameters yield
    // an empty query.
    const QueryCase cases[] = {
        {"device list",
         {{"vid", "1234"}, {"count", "20"}, {"page", "0"}, {"order", "tname asc"}, {"search", ""}, {"jm", "D"}},
         "count=20&jm=D&order=tname%20asc&page=0&search=&vid=1234"},
        {"login", {{"username", "demo"}, {"password", "E1DB6F0379E148A24BE84916D1457BD0"}, {"domain", "x"}},
         "domain=x&password=E1DB6F0379E148A24BE84916D1457BD0&username=demo"},
        {"underscore before letters", {{"tname", "a"}, {"t_id", "7"}}, "t_id=7&tname=a"},
        {"chinese", {{"search", "北京 车"}}, "search=%E5%8C%97%E4%BA%AC%20%E8%BD%A6"},
        {"reserved characters", {{"v", ":/?&=;+!@#$()',*"}},
         "v=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {"unreserved kept, percent and brackets escaped in values", {{"v", "a-b_c.d~e%[x]\"<>"}},
         "v=a-b_c.d~e%25%5Bx%5D%22%3C%3E"},
        {"brackets and dots kept in names", {{"a[b].c", "1"}, {"a b", "2"}}, "a%20b=2&a[b].c=1"},
        {"equal names keep the sender's order", {{"k", "2"}, {"a", "0"}, {"k", "1"}}, "a=0&k=2&k=1"},
        {"no parameters", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first ties lastRequest to this case's own request.
        http->clearRequests();
        send("selTerList", c.params);
        EXPECT_EQ(http->lastRequest().query, c.query);
    }
    // Only the last case's URL is checked: the host from the setting, then /gpsAPI.asmx/ and the
    // method name, with the query kept apart from the URL.
    EXPECT_EQ(http->lastRequest().url, "http://127.0.0.1:8080/gpsAPI.asmx/selTerList");
}

// jmWithFields returns uppercase hex that depends on kWebKey. In the second case the empty middle
// field still adds its separators, so its digest differs from that of "a" and "b" alone.
TEST_F(GpsApiClientTest, DigestJoinsTheSubjectFieldsWithTheKey) {
    struct DigestCase {
        std::vector<std::string> fields;
        const char* jm;  // SHA-1 of the fields joined by "&", "&" and the key
    };
    const DigestCase cases[] = {
        {{"1234"}, "CC2E045560C52BA5104C6038EDAA4AE98118CEE4"},
        {{"a", "", "b"}, "A2A628C255EEE8EDB69C762B7DE5741B19326483"},
        {{"北京"}, "A4F76FCCA3CD05F174A083981D394D4832F806E2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GpsApiClient::jmWithFields(c.fields), c.jm);
    }
}

// Any 2xx status with an accepted text or XML content type succeeds, even when the body is empty,
// HTML or rooted in something other than GPS. In those cases the envelope yields no result. A
// missing or JSON content type fails as BadContentType. Any status outside 2xx fails as BadStatus,
// even with a valid GPS body. Transport failures pass their kind through unchanged.
TEST_F(GpsApiClientTest, StatusAndContentTypeDecideTheOutcome) {
    const std::string gps = "<GPS><result>1</result><item><vid>1</vid></item></GPS>";
    const std::string html = "<html><body>Server busy</body></html>";
    struct OutcomeCase {
        const char* name;
        support::Answer answer;
        bool succeeds;
        std::optional<std::string> result;
        std::optional<FailureKind> failure;
    };
    const OutcomeCase cases[] = {
        {"xml", Answer(200, "text/xml", gps), true, "1", std::nullopt},
        {"text/text", Answer(200, "text/text", gps), true, "1", std::nullopt},
        {"text/plain", Answer(200, "text/plain", gps), true, "1", std::nullopt},
        {"soap xml", Answer(200, "application/soap+xml", gps), true, "1", std::nullopt},
        {"css", Answer(200, "text/css", gps), true, "1", std::nullopt},
        {"charset parameter", Answer(200, "text/xml; charset=utf-8", gps), true, "1", std::nullopt},
        {"other 2xx", Answer(204, "text/xml", ""), true, std::nullopt, std::nullopt},
        {"html page served as html", Answer(200, "text/html", html), true, std::nullopt, std::nullopt},
        {"root other than GPS", Answer(200, "text/xml", "<Error><result>1</result></Error>"), true, std::nullopt,
         std::nullopt},
        {"json", Answer(200, "application/json", gps), false, std::nullopt, FailureKind::BadContentType},
        {"no content type", Answer(200, "", gps), false, std::nullopt, FailureKind::BadContentType},
        {"not found", Answer(404, "text/html", html), false, std::nullopt, FailureKind::BadStatus},
        {"server error with a GPS body", Answer(500, "text/xml", gps), false, std::nullopt, FailureKind::BadStatus},
        {"redirect", Answer(302, "text/html", ""), false, std::nullopt, FailureKind::BadStatus},
        {"no answer", support::Answer::failing(FailureKind::TimedOut), false, std::nullopt, FailureKind::TimedOut},
        {"refused", support::Answer::failing(FailureKind::ConnectFailed), false, std::nullopt,
         FailureKind::ConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers its own answer for the method before sending, so one case's answer
        // does not carry into the next.
        http->respondTo("selTerGZ", c.answer);
        auto outcome = send("selTerGZ", {{"sn", "868"}, {"jm", "x"}});
        EXPECT_EQ(outcome->successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome->failures, c.succeeds ? 0 : 1);
        EXPECT_EQ(outcome->result, c.result);
        EXPECT_EQ(outcome->failure, c.failure);
    }
}

// The log must hold neither the password digest nor the username from the login query, and no text
// from any answer body, whether the answer succeeded or failed.
TEST_F(GpsApiClientTest, NeitherTheLoginQueryNorAnswerBodiesAreLogged) {
    platform::LogCapture log;
    const std::string digest = "E1DB6F0379E148A24BE84916D1457BD0";
    http->respondTo("userLogin", Answer(200, "text/xml", "<GPS><result>1</result><item><vid>secret-vid</vid></item></GPS>"));
    send("userLogin", {{"username", "demo-user"}, {"password", digest}, {"domain", "x"}});
    http->respondTo("selTerList", Answer(404, "text/html", "<html>private-page</html>"));
    send("selTerList", {{"vid", "1"}});
    const std::string text = log.text();
    for (const char* hidden : {"E1DB6F0379E148A24BE84916D1457BD0", "demo-user", "secret-vid", "private-page"}) {
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
    }
}

// Records the memory left cannot hold (an injected failure) fail the answer as the transport would,
// within the write's change: the change ends unanswered and is current no longer.
TEST_F(GpsApiClientTest, AnAnswerThatCannotBeHeldFailsWithinItsChange) {
    // Resetting at the start and the end keeps entries from other tests out of unheld() and keeps
    // this test's change from leaking out.
    ChangeLedger::reset();
    http->respondTo("commCQ", Answer(200, "text/xml", "<GPS><result>1</result></GPS>"));
    std::vector<std::optional<FailureKind>> failures;
    // The request is issued inside within(), so the client has to carry the open change with it
    // and restore it when the deferred callbacks run.
    ChangeLedger::within(ChangeLedger::open("868", "868: restart"), [&] {
        GpsApiClient::requestMethod(
            "commCQ", {{"sn", "868"}}, [](GpsEnvelope) { throw std::bad_alloc(); },
            [&](platform::net::Error error) {
                failures.push_back(error.kind);
                EXPECT_NE(ChangeLedger::current(), nullptr) << "the failure runs within the change";
            });
    });
    // Callbacks run only here, after within() has returned, so the non-null current() inside the
    // failure callback shows that the change travelled with the request.
    loop->runUntilIdle();
    EXPECT_EQ(failures, (std::vector<std::optional<FailureKind>>{FailureKind::TooLarge}));
    // Once the callbacks finish, no change is current. A TooLarge failure leaves the change
    // recorded as unanswered rather than lost.
    EXPECT_EQ(ChangeLedger::current(), nullptr);
    const auto unheld = ChangeLedger::unheld();
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld.front().outcome, Change::Outcome::unanswered);
    ChangeLedger::reset();
}

}  // namespace
}  // namespace tracker
