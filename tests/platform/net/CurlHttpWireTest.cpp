/*
 * Runs CurlHttp against a StandinServer over real loopback sockets, waiting by running the
 * installed main loop. The fixture starts the server and a default transport. useOptions swaps in
 * a transport with other time-outs or limits. get and send wrap the one-shot GET and the request
 * object in awaitOutcome. The tests cover several areas: the exact query, headers and body that go
 * on the wire; which statuses and content types each path accepts; one distinct FailureKind per
 * transport failure; one log line per failed request; size and deadline limits; and single sending
 * on dropped connections. They also check that cancelled, dropped or destroyed requests never call
 * back and stop counting as in flight. responseOf and errorOf turn an unexpected outcome into a
 * non-fatal failure, so each test keeps running.
 */
#include "platform/net/CurlHttp.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/LogCapture.h"
#include "platform/core/RunLoop.h"
#include "standin/StandinServer.h"
#include "support/AwaitOutcome.h"

using namespace std::chrono_literals;
using platform::net::CurlHttp;
using platform::net::CurlOptions;
using platform::net::Error;
using platform::net::FailureKind;
using platform::net::GetRequest;
using platform::net::Outcome;
using platform::net::RequestSpec;
using platform::net::Response;
using tracker::standin::Reply;
using tracker::standin::StandinServer;
using ::testing::Contains;
using ::testing::Pair;

namespace {

// The accepted content types for get. Parameters after ";" do not count, as the "text/xml;
// charset=utf-8" case shows.
const std::vector<std::string> formTypes = {"text/text", "text/plain", "text/xml", "text/html",
                                            "application/soap+xml", "text/css"};

Reply reply(int status, std::string contentType, std::string body) {
    Reply r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

// A port held by a socket that does not listen refuses, and no other process can take it.
struct RefusingPort {
    // The address is zero-initialised, so the bind uses port 0 and the system picks a free one.
    // getsockname then reads which port it was. The socket never listens, so connections to that
    // port are refused.
    RefusingPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        EXPECT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~RefusingPort() { ::close(socket); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // Created in the member initialiser, before the constructor body binds it.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    std::string host;  // "127.0.0.1:PORT"
};

// Real sockets on 127.0.0.1; the test waits by running the real main loop, with a bound.
class CurlHttpWireTest : public ::testing::Test {
protected:
    // Installs the loop first, because awaitOutcome and the transport's callbacks post to it.
    void SetUp() override {
        platform::installMainLoop(loop);
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // Destroys the transport while the server still runs. The loop is uninstalled only after
        // both are gone.
        http.reset();
        server.stop();
        platform::installMainLoop(nullptr);
    }

    // Replaces the default transport. It must be called before the requests that should use these
    // options.
    void useOptions(CurlOptions options) { http = std::make_unique<CurlHttp>(options); }
    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    template <typename Start>
    std::optional<Outcome> await(Start start) {
        return support::awaitOutcome(*loop, start);
    }

    std::optional<Outcome> get(GetRequest request) {
        return await([&](auto onSuccess, auto onFailure) { http->get(std::move(request), onSuccess, onFailure); });
    }

    std::optional<Outcome> send(RequestSpec spec) {
        auto request = http->newRequest(std::move(spec));
        return await([&](auto onComplete, auto onFailure) { request->startAsynchronous(onComplete, onFailure); });
    }

    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>();
    StandinServer server;
    std::unique_ptr<CurlHttp> http = std::make_unique<CurlHttp>();
};

// On no callback or an Error, records a non-fatal failure and returns a static empty Response. The
// caller's own EXPECT then fails on default values instead of crashing.
const Response& responseOf(const std::optional<Outcome>& outcome) {
    static const Response none;
    if (!outcome) ADD_FAILURE() << "no callback";
    else if (auto* error = std::get_if<Error>(&*outcome)) ADD_FAILURE() << "failed: " << error->message;
    else return std::get<Response>(*outcome);
    return none;
}

const Error& errorOf(const std::optional<Outcome>& outcome) {
    static const Error none;
    if (!outcome) ADD_FAILURE() << "no callback";
    else if (auto* response = std::get_if<Response>(&*outcome)) ADD_FAILURE() << "answered " << response->status;
    else return std::get<Error>(*outcome);
    return none;
}

// The query items are sent exactly as given. Already-encoded text such as "%20" is not encoded
// again, the order is kept ("vid" before "empty"), and an empty value still sends "empty=".
TEST_F(CurlHttpWireTest, QueryGoesOnTheWireExactlyAsTheCallerWroteIt) {
    server.route("/gpsAPI.asmx/", reply(200, "text/xml", "<GPS/>"));
    const std::thread::id testThread = std::this_thread::get_id();
    std::optional<std::thread::id> callbackThread;

    GetRequest request{url("/gpsAPI.asmx/selTerList"),
                       {{"count", "20"}, {"jm", "ABC123"}, {"order", "tname%20asc"}, {"page", "0"},
                        {"search", "%E5%8C%97%E4%BA%AC%2B%26%3D"}, {"vid", "1234"}, {"empty", ""}},
                       formTypes};
    auto outcome = await([&](auto onSuccess, auto onFailure) {
        // Records the thread that runs the success callback. The check below expects it to be the
        // test's own thread, the one that runs the loop.
        http->get(request, [&, onSuccess](Response r) { callbackThread = std::this_thread::get_id(); onSuccess(r); },
                  onFailure);
    });
    EXPECT_EQ(responseOf(outcome).body, "<GPS/>");
    EXPECT_EQ(callbackThread, testThread);

    // A URL that already has a query gets the items after "&"; no items, no "?".
    EXPECT_EQ(responseOf(get({url("/gpsAPI.asmx/m?a=%20"), {{"b", "2"}}, {}})).status, 200);
    EXPECT_EQ(responseOf(get({url("/gpsAPI.asmx/plain"), {}, {}})).status, 200);

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/gpsAPI.asmx/selTerList");
    EXPECT_EQ(received[0].query,
              "count=20&jm=ABC123&order=tname%20asc&page=0&search=%E5%8C%97%E4%BA%AC%2B%26%3D&vid=1234&empty=");
    EXPECT_EQ(received[1].query, "a=%20&b=2");
    EXPECT_EQ(received[2].query, "");
    EXPECT_EQ(received[0].body, "");
}

TEST_F(CurlHttpWireTest, GetAcceptsOnlyTheListedContentTypesAndStatusesOf2xx) {
    // An explicit length, so that the NUL byte inside the body is kept rather than ending the
    // string.
    const std::string rawBody("<GPS>\xE5\x8C\x97\0\xFF</GPS>", 14);
    struct Case {
        int status;
        std::string contentType;
        std::optional<FailureKind> failure;
    };
    // A 204 with an empty body is a success. A 2xx outside the accepted types fails as
    // BadContentType. A non-2xx fails as BadStatus whatever its type, and the status is carried on
    // the Error.
    const std::vector<Case> cases = {
        {200, "text/text", {}},
        {200, "text/plain", {}},
        {200, "text/xml", {}},
        {200, "text/html", {}},
        {200, "application/soap+xml", {}},
        {200, "text/css", {}},
        {200, "text/xml; charset=utf-8", {}},
        {204, "text/xml", {}},
        {200, "application/json", FailureKind::BadContentType},
        {404, "text/html", FailureKind::BadStatus},
        {500, "text/xml", FailureKind::BadStatus},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::to_string(c.status) + " " + c.contentType);
        const std::string path = "/case" + std::to_string(i);
        // Each case gets its own path, so no route replaces the one before it.
        server.route(path, reply(c.status, c.contentType, c.status == 204 ? "" : rawBody));
        const auto outcome = get({url(path), {}, formTypes});
        if (c.failure) {
            EXPECT_EQ(errorOf(outcome).kind, *c.failure);
            EXPECT_EQ(errorOf(outcome).status, c.status);
        } else {
            EXPECT_EQ(responseOf(outcome).status, c.status);
            EXPECT_EQ(responseOf(outcome).body, c.status == 204 ? "" : rawBody);
        }
    }
    // Without a list any type passes.
    server.route("/json", reply(200, "application/json", "{}"));
    EXPECT_EQ(responseOf(get({url("/json"), {}, {}})).contentType, "application/json");
}

TEST_F(CurlHttpWireTest, RequestObjectSendsHeadersAndBodyExactlyAndGetsAnyStatusAsResponse) {
    // A 500 with a SOAP fault. The request object must hand it back as a Response, not as an
    // Error.
    Reply fault = reply(500, "text/xml; charset=utf-8", "<soap:Fault>无效</soap:Fault>");
    fault.headers = {{"X-Trace", "7"}};
    server.route("/soap", fault);

    // Longer than 1 KiB, where libcurl would otherwise wait for a "100 Continue".
    const std::string body = "<soap:Envelope>" + std::string(2000, 'x') + "北京</soap:Envelope>";
    RequestSpec spec;
    spec.url = url("/soap/Service.asmx");
    // The Host header is overridden, and Content-Length is deliberately set to 3. The checks below
    // expect the wire to carry the real body length instead.
    spec.headers = {{"Host", "service.example"},
                    {"Content-Type", "text/xml; charset=utf-8"},
                    {"Content-Length", "3"},
                    {"SOAPAction", "http://tempuri.org/selTer"}};
    spec.body = body;

    const auto outcome = send(spec);
    const Response& response = responseOf(outcome);
    EXPECT_EQ(response.status, 500);
    // The media type and the charset come back as separate fields of the response.
    EXPECT_EQ(response.contentType, "text/xml");
    EXPECT_EQ(response.charset, "utf-8");
    EXPECT_EQ(response.body, "<soap:Fault>无效</soap:Fault>");
    // The header was sent as "X-Trace" and is found with a lower-case name, so headerValue ignores
    // case.
    EXPECT_EQ(platform::net::headerValue(response.headers, "x-trace"), "7");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/soap/Service.asmx");
    EXPECT_EQ(received[0].body, body);
    const auto& headers = received[0].headers;
    EXPECT_THAT(headers, Contains(Pair("Host", "service.example")));
    EXPECT_THAT(headers, Contains(Pair("Content-Type", "text/xml; charset=utf-8")));
    EXPECT_THAT(headers, Contains(Pair("SOAPAction", "http://tempuri.org/selTer")));
    // The length on the wire is always the body's own.
    EXPECT_THAT(headers, Contains(Pair("Content-Length", std::to_string(body.size()))));
    EXPECT_THAT(headers, ::testing::Not(Contains(Pair("Expect", ::testing::_))));

    // The synchronous start gives the same answer on the calling thread.
    auto again = http->newRequest(spec);
    // startSynchronous returns its Outcome directly instead of posting to the loop. The server's
    // second recorded request must carry the same body.
    const Outcome direct = again->startSynchronous();
    ASSERT_TRUE(std::holds_alternative<Response>(direct));
    EXPECT_EQ(std::get<Response>(direct).status, 500);
    EXPECT_EQ(server.requests().at(1).body, body);
}

// A CR LF inside a header value would start a new header. The request fails as Other, and the
// server counts zero requests.
TEST_F(CurlHttpWireTest, HeaderWithLineBreakFailsWithoutSending) {
    server.route("/soap", reply(200, "text/xml", "<ok/>"));
    RequestSpec spec;
    spec.url = url("/soap");
    spec.headers = {{"SOAPAction", "http://tempuri.org/selTer\r\nX-Injected: 1"}};
    EXPECT_EQ(errorOf(send(spec)).kind, FailureKind::Other);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CurlHttpWireTest, TransportFailuresAreTheirOwnKinds) {
    // Inactivity is limited to 300 ms and connecting to 2 s, so each failure below shows up in
    // well under the 2 s bound.
    useOptions({.connectTimeout = 2s, .inactivityTimeout = 300ms});
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);
    Reply cut = reply(200, "text/xml", std::string(1000, 'a'));
    // The server stops after part of the 1000-byte answer. The test expects ConnectionClosed
    // rather than a short success.
    cut.closeAfter = 100;
    server.route("/cut", cut);
    // Slower in total than the inactivity time-out, but never idle that long.
    Reply trickle = reply(200, "text/xml", std::string(400, 'b'));
    trickle.trickle = 120ms;
    server.route("/trickle", trickle);

    const RefusingPort holder;
    const std::string refused = "http://" + holder.host + "/gone";

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf(get({url("/silent"), {}, {}})).kind, FailureKind::TimedOut);
    // The silent route ends within 2 s, so it was the 300 ms inactivity limit that ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(errorOf(get({url("/cut"), {}, {}})).kind, FailureKind::ConnectionClosed);
    EXPECT_EQ(errorOf(get({refused, {}, {}})).kind, FailureKind::ConnectFailed);
    EXPECT_EQ(responseOf(get({url("/trickle"), {}, {}})).body, std::string(400, 'b'));

    // A request object counts inactivity with its own time-out when that is the shorter.
    RequestSpec spec;
    spec.url = url("/silent");
    // 200 ms is below the transport's 300 ms, so the request's own time-out governs.
    spec.timeout = 200ms;
    EXPECT_EQ(errorOf(send(spec)).kind, FailureKind::TimedOut);
    spec.url = url("/trickle");
    // 2 s is above 300 ms, so the transport's inactivity limit applies. The 120 ms gaps of the
    // trickle stay under it, and the answer completes.
    spec.timeout = 2s;
    EXPECT_EQ(responseOf(send(spec)).status, 200);
}

// Someone pointing the program at a service that fails learns from the log where and why: one line
// per failed request, naming neither the query nor the user of the URL, none for an answer taken.
TEST_F(CurlHttpWireTest, EachFailedRequestLeavesOneLogLineSayingWhereAndWhy) {
    // The answer limit is 64 KiB, which appears in the log as 65536 bytes.
    useOptions({.connectTimeout = 2s, .inactivityTimeout = 300ms, .answerLimit = 64 * 1024});
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);
    server.route("/fault", reply(500, "text/xml", "<soap:Fault/>"));
    Reply endless = reply(200, "text/xml", std::string(16 * 1024, 'e'));
    endless.endless = true;
    server.route("/big", endless);
    server.route("/busy", reply(200, "text/plain", "busy"));
    server.route("/ok", reply(200, "text/xml", "\xEF\xBB\xBF <GPS/>"));
    const RefusingPort holder;
    const std::string& refused = holder.host;
    // The server's host and port without the scheme, matching how the log lines name a request.
    const std::string host = server.baseUrl().substr(server.baseUrl().find("://") + 3);

    platform::LogCapture log;
    get({"http://demo:secret@" + refused + "/api/userLogin", {{"password", "digest"}}, {}});
    get({url("/silent"), {{"jm", "signed"}}, {}});
    // The fields in order are URL, method, headers, body and time-out. The expected log line puts
    // the SOAPAction after the path.
    send({url("/fault"), "POST", {{"SOAPAction", "http://tempuri.org/getTerminalB"}}, "<call/>", 60s});
    get({url("/big"), {}, {}});
    get({url("/busy"), {}, {}});
    get({url("/ok"), {}, {}});
    // blockingGet takes the non-XML "/busy" answer as a Response and adds no log line. The "/ok"
    // answer, which has a byte-order mark and a space before the XML, adds none either.
    EXPECT_TRUE(std::holds_alternative<Response>(http->blockingGet(url("/busy"), 2s))) << "the clock answers no XML";
    // Five lines for five failures. None of them contains "demo:secret" or a query such as
    // "password=digest".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "GET " + refused + "/api/userLogin failed: Connection refused",
                               "GET " + host + "/silent failed: no data moved in time",
                               "POST " + host + "/fault http://tempuri.org/getTerminalB failed: HTTP status 500",
                               "GET " + host + "/big failed: answer over 65536 bytes",
                               "GET " + host + "/busy failed: the answer is no XML",
                           }));
}

// The transport's inactivity setting reaches every kind of request, also those with a longer
// time-out of their own (the SOAP route's 60 s, the direct clients' 30 s, the clock's).
TEST_F(CurlHttpWireTest, TheInactivitySettingEndsAStalledRequestWhateverItsOwnTimeOut) {
    useOptions({.connectTimeout = 2s, .inactivityTimeout = 300ms});
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);

    // Both request time-outs are far longer than 300 ms. Each silent POST must still fail well
    // inside 2 s.
    for (const auto own : {platform::Duration(60s), platform::Duration(30s)}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(errorOf(send({url("/silent"), "POST", {}, "<x/>", own})).kind, FailureKind::TimedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
    const auto started = std::chrono::steady_clock::now();
    // The 4 s time-out of blockingGet is also cut short by the 300 ms inactivity limit.
    const Outcome none = http->blockingGet(url("/silent"), 4s);
    ASSERT_TRUE(std::holds_alternative<Error>(none));
    EXPECT_EQ(std::get<Error>(none).kind, FailureKind::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

// A service may act on a request whose answer it never sends: a request the caller made once
// goes out once, also when the kept-open connection it went out on closes without an answer.
TEST_F(CurlHttpWireTest, AConnectionDroppedWithoutAnAnswerFailsAndTheRequestWentOutOnce) {
    StandinServer keeping;
    // This server keeps connections open between requests, so a later request can go out on a
    // connection that is already in use.
    keeping.keepConnectionsOpen();
    keeping.route("/ok", reply(200, "text/xml", "<GPS/>"));
    Reply drop;
    drop.drop = true;
    keeping.route("/drop", drop);
    ASSERT_TRUE(keeping.start());
    // Counts only the "/drop" requests the server actually read, to detect a second send.
    const auto drops = [&] {
        const auto requests = keeping.requests();
        return std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/drop"; });
    };

    // A good answer first, so that the connection is open to be reused.
    EXPECT_EQ(responseOf(get({keeping.baseUrl() + "/ok", {}, {}})).body, "<GPS/>");
    EXPECT_EQ(errorOf(get({keeping.baseUrl() + "/drop", {}, {}})).kind, FailureKind::ConnectionClosed);
    // Exactly one "/drop" reached the server. The failure on the reused connection was reported,
    // not retried.
    EXPECT_EQ(drops(), 1);

    RequestSpec spec;
    spec.url = keeping.baseUrl() + "/ok";
    spec.method = "POST";
    spec.body = "<call/>";
    EXPECT_EQ(responseOf(send(spec)).status, 200);
    spec.url = keeping.baseUrl() + "/drop";
    EXPECT_EQ(errorOf(send(spec)).kind, FailureKind::ConnectionClosed);
    // The POST through the request object is not retried either: two drops in total.
    EXPECT_EQ(drops(), 2);
    // Destroys the transport while the local server still exists. The server is destroyed when the
    // test body ends, before TearDown runs.
    http.reset();
}

TEST_F(CurlHttpWireTest, AnAnswerPastTheLimitFailsAsTooLargeWithoutBeingKept) {
    useOptions({.answerLimit = 64 * 1024});
    Reply endless = reply(200, "text/xml", std::string(16 * 1024, 'e'));
    endless.endless = true;
    server.route("/endless", endless);
    // A fixed 65 KiB answer, just over the limit, must also fail as TooLarge.
    server.route("/announced", reply(200, "text/xml", std::string(65 * 1024, 'a')));
    // A 60 KiB answer fits under the 64 KiB limit and arrives whole.
    server.route("/fits", reply(200, "text/xml", std::string(60 * 1024, 'f')));

    // Without the limit the endless answer would grow until memory runs out; it fails at once.
    const auto outcome = get({url("/endless"), {}, {}});
    const Error& error = errorOf(outcome);
    EXPECT_EQ(error.kind, FailureKind::TooLarge);
    EXPECT_EQ(error.message, "answer over 65536 bytes");
    EXPECT_EQ(errorOf(get({url("/announced"), {}, {}})).kind, FailureKind::TooLarge);
    EXPECT_EQ(responseOf(get({url("/fits"), {}, {}})).body.size(), 60u * 1024);

    RequestSpec spec;
    spec.url = url("/endless");
    EXPECT_EQ(errorOf(send(spec)).kind, FailureKind::TooLarge);
    // The synchronous start enforces the same limit.
    EXPECT_EQ(std::get<Error>(http->newRequest(spec)->startSynchronous()).kind, FailureKind::TooLarge);
}

TEST_F(CurlHttpWireTest, AnAnswerThatNeverStopsTricklingFailsAtTheDeadline) {
    // The 20 ms trickle never leaves the connection idle for the 5 s inactivity limit. Only the
    // 400 ms overall deadline can end it.
    useOptions({.inactivityTimeout = 5s, .requestDeadline = 400ms});
    Reply trickle = reply(200, "text/xml", "t");
    trickle.endless = true;
    trickle.trickle = 20ms;
    server.route("/trickle", trickle);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf(get({url("/trickle"), {}, {}})).kind, FailureKind::TimedOut);
    RequestSpec spec;
    spec.url = url("/trickle");
    spec.timeout = 5s;
    EXPECT_EQ(errorOf(send(spec)).kind, FailureKind::TimedOut);
    // Both requests ended in under 3 s. The request object's own 5 s time-out did not outlast the
    // 400 ms deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST_F(CurlHttpWireTest, CancelledAndDroppedRequestsNeverCallBack) {
    Reply soon = reply(200, "text/xml", "<soon/>");
    soon.delay = 50ms;
    server.route("/soon", soon);
    Reply later = reply(200, "text/xml", "<later/>");
    later.delay = 400ms;
    server.route("/later", later);

    int strayCallbacks = 0;
    auto count = [&](auto) { ++strayCallbacks; };
    RequestSpec spec;
    spec.url = url("/soon");
    auto cancelled = http->newRequest(spec);
    cancelled->startAsynchronous(count, count);
    // Cancelled right after starting, before the 50 ms answer can arrive.
    cancelled->cancel();
    // The returned request is a temporary, released at the end of this statement while its request
    // is still running.
    http->newRequest(spec)->startAsynchronous(count, count);  // dropped at once

    // Both would have been answered long before this one.
    spec.url = url("/later");
    // Waiting about 400 ms for this answer gives both 50 ms answers time to come back, had they
    // been delivered.
    EXPECT_EQ(responseOf(send(spec)).body, "<later/>");
    EXPECT_EQ(strayCallbacks, 0);

    // A cancelled request does not start again.
    cancelled->startAsynchronous(count, count);
    // A cancelled request stays cancelled. The asynchronous restart calls nothing, and the
    // synchronous one returns Cancelled.
    EXPECT_EQ(std::get<Error>(cancelled->startSynchronous()).kind, FailureKind::Cancelled);
    // Runs anything that might have been posted, so that a stray callback would be counted before
    // the check below.
    loop->runUntilIdle();
    EXPECT_EQ(strayCallbacks, 0);
}

TEST_F(CurlHttpWireTest, RequestsCountAsInFlightUntilTheirCallbacksHaveRun) {
    server.route("/", reply(200, "text/xml", "<x/>"));
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);
    int answered = 0;
    auto count = [&](auto) { ++answered; };

    EXPECT_EQ(http->requestsInFlight(), 0u);
    http->get({url("/"), {}, {}}, count, count);
    auto request = http->newRequest({url("/"), "POST", {}, "<x/>", 5s});
    request->startAsynchronous(count, count);
    // Both requests count from the moment they start.
    EXPECT_EQ(http->requestsInFlight(), 2u);
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Stops when both have answered, or when waitForPost gives up at the 5 s deadline.
    while (answered < 2 && loop->waitForPost(until)) {
        // An answer posted to the loop but not yet run still counts.
        EXPECT_EQ(http->requestsInFlight(), 2u - answered);
        loop->runUntilIdle();
    }
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(http->requestsInFlight(), 0u);

    // Cancelled or dropped, a request never calls back and no longer counts.
    auto cancelled = http->newRequest({url("/silent"), "POST", {}, "<x/>", 60s});
    cancelled->startAsynchronous(count, count);
    // This request is released at once and so stops counting. Only the cancelled one, which is
    // still held, remains at 1 until it is cancelled.
    http->newRequest({url("/silent"), "POST", {}, "<x/>", 60s})->startAsynchronous(count, count);
    EXPECT_EQ(http->requestsInFlight(), 1u);
    cancelled->cancel();
    EXPECT_EQ(http->requestsInFlight(), 0u);
}

TEST_F(CurlHttpWireTest, DestroyingTheTransportCancelsWhatIsInFlight) {
    std::mutex mutex;
    std::condition_variable arrived;
    int held = 0;
    // Each arriving request raises the count and wakes the test. The server never answers.
    server.route("/silent", [&](const tracker::standin::ReceivedRequest&) {
        std::lock_guard lock(mutex);  // notify inside, so the test's wait cannot end before it
        ++held;
        arrived.notify_all();
        Reply silent;
        silent.silent = true;
        return silent;
    });
    int callbacks = 0;
    auto count = [&](auto) { ++callbacks; };

    http->get({url("/silent"), {}, {}}, count, count);
    // Each callback holds a copy of the request, which creates a cycle. The test expects that
    // destroying the transport still releases the request.
    auto request = http->newRequest({url("/silent"), "POST", {}, "<x/>", 60s});
    // The callbacks hold their request, as screens do: this must not keep it alive.
    request->startAsynchronous([request, &callbacks](Response) { ++callbacks; },
                               [request, &callbacks](Error) { ++callbacks; });
    std::weak_ptr<platform::net::Request> watched = request;
    request.reset();
    {
        std::unique_lock lock(mutex);
        // Waits until both requests have reached the server, so that both are in flight when the
        // transport is destroyed.
        ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return held == 2; }));
    }

    const auto started = std::chrono::steady_clock::now();
    http.reset();
    // Destroying the transport must not wait for the silent server or for the request's 60 s
    // time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    // Runs any posted callbacks. None may arrive after the transport is gone.
    loop->runUntilIdle();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(watched.expired());
}

TEST_F(CurlHttpWireTest, BlockingGetExposesHeadersAndGivesUpAfterItsTimeout) {
    Reply dated = reply(200, "text/html", "<html/>");
    dated.headers = {{"Date", "Thu, 12 May 2016 10:00:00 GMT"}};
    server.route("/", dated);
    Reply silent;
    silent.silent = true;
    server.route("/silent", silent);

    const Outcome answer = http->blockingGet(url("/"), 2s);
    ASSERT_TRUE(std::holds_alternative<Response>(answer));
    // headerValue finds the "Date" header by its lower-case name, and blockingGet exposes the
    // response headers.
    EXPECT_EQ(platform::net::headerValue(std::get<Response>(answer).headers, "date"),
              "Thu, 12 May 2016 10:00:00 GMT");

    const auto started = std::chrono::steady_clock::now();
    const Outcome none = http->blockingGet(url("/silent"), 300ms);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(std::holds_alternative<Error>(none));
    EXPECT_EQ(std::get<Error>(none).kind, FailureKind::TimedOut);
    // The 300 ms time-out must be honoured: no earlier than 250 ms and well before 1.5 s.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 1500ms);
}

}  // namespace
