/*
 * Unit tests for ASIServiceHTTPRequest on the scripted HTTP client and manual run loop of
 * ScriptedServiceFixture, so nothing goes over a network. Settings supply the SOAP URL and
 * namespace. selTerArgs builds a fixed three-parameter selTer call, and send attaches counting
 * callbacks that capture the request itself, as screens do. The tests cover what is sent, one
 * callback per outcome, delayed answers on the manual clock, cancel, parameters that XML cannot
 * carry, starting only once, the synchronous call, charset decoding and an allocation failure
 * inside the completion callback. Weak pointers check that a request kept alive only by its own
 * callbacks is released once they have run or it was cancelled.
 */
#include "service/clients/ASIServiceHTTPRequest.h"

#include <gtest/gtest.h>

#include <new>

#include "service/clients/ASIServiceResult.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using platform::net::FailureKind;

const std::string kEndpoint = "http://127.0.0.1:8089";

// Two Terminal entries, so a correct read yields a CarList of size 2.
std::string selTerAnswer() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body><selTerResponse xmlns=\"http://tempuri.org/\"><selTerResult><TerminalList>"
           "<Terminal><sn>1</sn></Terminal><Terminal><sn>2</sn></Terminal>"
           "</TerminalList></selTerResult></selTerResponse></soap:Body></soap:Envelope>";
}

class ASIServiceHTTPRequestTest : public testing::ScriptedServiceFixture {
protected:
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        testing::useSettings({{"soap_url", kEndpoint}, {"service_namespace", "http://tempuri.org/"}});
    }

    static std::shared_ptr<ASIServiceArgs> selTerArgs() {
        auto args = std::make_shared<ASIServiceArgs>();
        args->setMethodName("selTer");
        args->setSoapParams(SoapParams{{"search", ""}, {"vip_id", "42"}, {"jm", "D"}});
        return args;
    }

    struct Calls {
        int completions = 0;
        int failures = 0;
    };

    // Sends with callbacks that hold the request, as the screens do; returns what ran.
    std::shared_ptr<Calls> send(const std::shared_ptr<ASIServiceHTTPRequest>& request) {
        auto calls = std::make_shared<Calls>();
        // Both lambdas capture the request, which makes a cycle from request to callbacks and
        // back. The weak_ptr checks in these tests pass only if the request drops its callbacks
        // after it finishes or is cancelled.
        request->success([calls, request] { ++calls->completions; }, [calls, request] { ++calls->failures; });
        return calls;
    }
};

TEST_F(ASIServiceHTTPRequestTest, TheCallSequenceSendsTheDescriptionAndReadsTheAnswer) {
    http->respondTo("127.0.0.1", support::Answer(200, "text/xml; charset=utf-8", selTerAnswer()));
    auto args = selTerArgs();
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    std::optional<SoapResult> read;
    request->success(
        [request, &read] {
            // The result links back to the request that produced it and to that request's args.
            auto result = request->ServiceResult();
            ASSERT_TRUE(result->success());
            EXPECT_EQ(result->request(), request);
            EXPECT_EQ(result->args(), request->ServiceArgs());
            result->xmlParse().setDataSource(result->filterXml());
            read = result->xmlParse().soapMessageResultXml("selTer");
        },
        [] { FAIL() << "no transport failure expected"; });
    std::weak_ptr<ASIServiceHTTPRequest> weak = request;
    request.reset();  // the screen lets go; the request keeps itself until its callback ran
    loop->runUntilIdle();

    const auto& sent = http->lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, kEndpoint);
    EXPECT_EQ(sent.body, args->requestBodyMessage());
    // selTerArgs sets no time-out, so a 60-second time-out is expected here.
    EXPECT_EQ(sent.timeout, std::chrono::seconds(60));
    EXPECT_EQ(platform::net::headerValue(sent.headers, "SOAPAction"), "http://tempuri.org/selTer");
    EXPECT_EQ(platform::net::headerValue(sent.headers, "Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(platform::net::headerValue(sent.headers, "Host"), "127.0.0.1:8089");

    ASSERT_TRUE(read);
    ASSERT_TRUE(std::holds_alternative<CarList>(*read));
    EXPECT_EQ(std::get<CarList>(*read).size(), 2u);
    EXPECT_TRUE(weak.expired()) << "a request whose callback held it must go once it ran";
}

// Any HTTP answer, whatever its status, goes to the completion callback; only transport failures
// reach the failure callback. Only 200 answers count as success, even a 200 that is not XML. A 500
// fault or a 404 completes with success false and an empty xmlString. error() is set only for the
// transport failures.
TEST_F(ASIServiceHTTPRequestTest, ExactlyOneCallbackPerOutcome) {
    struct Case {
        const char* name;
        support::Answer answer;
        int completions;
        int failures;
        bool success;
        std::optional<FailureKind> error;
    };
    const std::vector<Case> cases = {
        {"200", support::Answer(200, "text/xml", selTerAnswer()), 1, 0, true, std::nullopt},
        {"200 that is no XML", support::Answer(200, "text/html", "<html>portal"), 1, 0, true, std::nullopt},
        {"500 fault", support::Answer(500, "text/xml", "<soap:Fault/>"), 1, 0, false, std::nullopt},
        {"404", support::Answer(404, "text/html", "missing"), 1, 0, false, std::nullopt},
        {"time-out", support::Answer::failing(FailureKind::TimedOut), 0, 1, false, FailureKind::TimedOut},
        {"refused", support::Answer::failing(FailureKind::ConnectFailed), 0, 1, false, FailureKind::ConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http->respondTo("127.0.0.1", c.answer);
        auto request = ASIServiceHTTPRequest::requestWithArgs(selTerArgs());
        auto calls = send(request);
        loop->runUntilIdle();
        EXPECT_EQ(calls->completions, c.completions);
        EXPECT_EQ(calls->failures, c.failures);
        EXPECT_EQ(request->ServiceResult()->success(), c.success);
        if (!c.success) {
            EXPECT_EQ(request->ServiceResult()->xmlString(), "");
        }
        // Compares the error kind, or nullopt when there is no error, against the expected value.
        EXPECT_EQ(request->error() ? std::optional(request->error()->kind) : std::nullopt, c.error);
    }
}

// With a 5-second delay, nothing has arrived after 4 seconds of manual time. The completion runs
// when the clock reaches 5 seconds.
TEST_F(ASIServiceHTTPRequestTest, ADelayedAnswerArrivesOnTheManualClock) {
    support::Answer late(200, "text/xml", selTerAnswer());
    late.delay = std::chrono::seconds(5);
    http->respondTo("127.0.0.1", late);
    auto request = ASIServiceHTTPRequest::requestWithArgs(selTerArgs());
    auto calls = send(request);
    loop->advance(std::chrono::seconds(4));
    EXPECT_EQ(calls->completions, 0);
    loop->advance(std::chrono::seconds(1));
    EXPECT_EQ(calls->completions, 1);
}

TEST_F(ASIServiceHTTPRequestTest, CancelGivesNoCallbackAndLetsTheRequestGo) {
    auto request = ASIServiceHTTPRequest::requestWithArgs(selTerArgs());
    auto calls = send(request);  // no answer scripted: it waits
    std::weak_ptr<ASIServiceHTTPRequest> weak = request;
    // Cancel comes before the scripted answer is released. The late answer must reach neither
    // callback, and dropping the last outside handle must free the request.
    request->cancel();
    request.reset();
    http->answerPending("127.0.0.1", support::Answer(200, "text/xml", selTerAnswer()));
    loop->runUntilIdle();
    EXPECT_EQ(calls->completions + calls->failures, 0);
    EXPECT_TRUE(weak.expired());
}

// A parameter XML cannot carry would reach the service as another text than its signature
// covers: such a request fails at once, either way it is started, and sends nothing.
TEST_F(ASIServiceHTTPRequestTest, AParameterXmlCannotCarryIsRefusedUnsent) {
    // respondAlways would answer both the asynchronous and the synchronous attempt. The empty
    // request log at the end therefore shows that neither was sent.
    http->respondAlways("127.0.0.1", support::Answer(200, "text/xml", selTerAnswer()));
    const auto refused = [] {
        auto args = selTerArgs();
        // The control character "\x01" cannot appear in an XML 1.0 document.
        args->setSoapParams(SoapParams{{"search", "86\x01"}, {"vip_id", "42"}, {"jm", "D"}});
        return ASIServiceHTTPRequest::requestWithArgs(args);
    };
    auto request = refused();
    auto calls = send(request);
    EXPECT_EQ(calls->failures, 0) << "the failure comes on the loop, as a transport's would";
    loop->runUntilIdle();
    EXPECT_EQ(calls->completions, 0);
    EXPECT_EQ(calls->failures, 1);
    ASSERT_TRUE(request->error());
    // The error message names the parameter that was refused.
    EXPECT_EQ(request->error()->message, "search holds text XML cannot carry");

    std::optional<platform::net::Error> error;
    // The synchronous path refuses the same args, returns an empty string and sets the error.
    EXPECT_EQ(refused()->synchronousWithError(error), "");
    EXPECT_TRUE(error);
    EXPECT_TRUE(http->requests().empty());
}

// After success() has started the request, the later asynchronous and synchronous starts change
// nothing: one request goes out and one completion runs.
TEST_F(ASIServiceHTTPRequestTest, StartsOnce) {
    http->respondAlways("127.0.0.1", support::Answer(200, "text/xml", selTerAnswer()));
    auto request = ASIServiceHTTPRequest::requestWithArgs(selTerArgs());
    auto calls = send(request);
    request->startAsynchronous();
    request->startSynchronous();
    loop->runUntilIdle();
    EXPECT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(calls->completions, 1);
}

// A transport failure returns "" and sets the error's kind. An HTTP 500 returns its body
// unchanged.
TEST_F(ASIServiceHTTPRequestTest, SynchronousWithError) {
    http->respondTo("127.0.0.1", support::Answer::failing(FailureKind::ConnectFailed));
    std::optional<platform::net::Error> error;
    EXPECT_EQ(ASIServiceHTTPRequest::requestWithArgs(selTerArgs())->synchronousWithError(error), "");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, FailureKind::ConnectFailed);

    http->respondTo("127.0.0.1", support::Answer(500, "text/xml", "<fault/>"));
    EXPECT_EQ(ASIServiceHTTPRequest::requestWithArgs(selTerArgs())->synchronousWithError(error), "<fault/>");
    // error still held the earlier failure when the second call began, so the call clears its
    // out-parameter when no transport error occurs.
    EXPECT_FALSE(error);
}

// A charset named in Content-Type wins; without one, the args' default encoding is used. The text
// always comes out as UTF-8: the single-byte ISO-8859-1 and gb2312 bodies turn into multi-byte
// UTF-8. With an unknown charset the ASCII body still comes through as sent.
TEST_F(ASIServiceHTTPRequestTest, AnswerTextIsDecodedByItsCharsetElseTheDefault) {
    struct Case {
        std::string contentType;
        std::string defaultEncoding;
        std::string body;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"text/xml; charset=utf-8", "UTF-8", "<a>caf\xc3\xa9</a>", "<a>caf\xc3\xa9</a>"},
        {"text/xml; charset=ISO-8859-1", "UTF-8", "<a>caf\xe9</a>", "<a>caf\xc3\xa9</a>"},
        {"text/xml", "ISO-8859-1", "<a>caf\xe9</a>", "<a>caf\xc3\xa9</a>"},
        {"text/xml; charset=gb2312", "UTF-8", "<a>\xb3\xb5</a>", "<a>\xe8\xbd\xa6</a>"},
        {"text/xml; charset=no-such-charset", "UTF-8", "<a>x</a>", "<a>x</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + " / " + c.defaultEncoding);
        http->respondTo("127.0.0.1", support::Answer(200, c.contentType, c.body));
        auto args = selTerArgs();
        args->setDefaultEncoding(c.defaultEncoding);
        auto request = ASIServiceHTTPRequest::requestWithArgs(args);
        send(request);
        loop->runUntilIdle();
        EXPECT_EQ(request->ServiceResult()->xmlString(), c.text);
    }
}

// A completion the memory left cannot hold (an injected failure) makes the answer a failed one:
// the failure callback runs, and the request holds the error in place of the answer.
TEST_F(ASIServiceHTTPRequestTest, AnAnswerThatCannotBeHeldIsAFailedAnswer) {
    http->respondTo("127.0.0.1", support::Answer(200, "text/xml", selTerAnswer()));
    auto request = ASIServiceHTTPRequest::requestWithArgs(selTerArgs());
    int failures = 0;
    // The completion callback throws bad_alloc. The request turns that into a failure of kind
    // TooLarge and runs the failure callback, during which the result reports no success.
    request->success([] { throw std::bad_alloc(); }, [&failures, request] {
        ++failures;
        EXPECT_FALSE(request->ServiceResult()->success());
    });
    loop->runUntilIdle();
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, FailureKind::TooLarge);
}

}  // namespace
}  // namespace tracker
