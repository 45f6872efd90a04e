#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.h"
#include "support/ScriptedCall.h"

namespace support {

enum class RequestKind { Get, Request, BlockingGet };

// What a screen sent, as it would go on the wire.
struct SentRequest {
    RequestKind kind = RequestKind::Get;
    std::string url;    // with the query of a GET
    std::string query;  // the query text alone ("count=20&jm=..."), empty for the other kinds
    std::string method = "GET";
    platform::net::Headers headers;
    std::string body;
    std::vector<std::string> acceptableContentTypes;
    platform::Duration timeout{};
    bool cancelled = false;
};

// A scripted answer: `{200, "text/xml", body}`, or a failure with Answer::failing(kind).
struct Answer {
    Answer() = default;
    Answer(long status, std::string contentType, std::string body, platform::net::Headers headers = {},
           platform::Duration delay = {});
    static Answer failing(platform::net::FailureKind kind, platform::Duration delay = {});

    long status = 200;
    std::string contentType = "text/xml";  // sent as the Content-Type header; may carry a charset
    std::string body;
    platform::net::Headers headers;  // further headers
    platform::Duration delay{};      // on the run loop's clock: answered by loop.advance(delay)
    std::optional<platform::net::FailureKind> failure;
};

// A transport for tests: records every request and answers from a script, through the main
// run loop (answers come at loop.runUntilIdle(), delayed ones at loop.advance()). The answer
// for a request is the oldest queued one whose URL part occurs in its URL, else the last
// lasting one that matches, else the default answer; with none of these it waits until the
// test answers it with answerPending(). Blocking kinds without an answer time out at once.
// GETs fail on a bad status or content type exactly as the real transport's do.
class ScriptedHttp final : public platform::net::Http, public std::enable_shared_from_this<ScriptedHttp> {
public:
    // Installs a new scripted transport as platform::net::http().
    static std::shared_ptr<ScriptedHttp> install();
    ~ScriptedHttp() override;

    void respondTo(std::string urlPart, Answer answer);      // used once, in queue order
    void respondAlways(std::string urlPart, Answer answer);  // used for every match
    void setDefaultAnswer(std::optional<Answer> answer);

    // Answers the oldest waiting request whose URL holds `urlPart`; false when none waits.
    bool answerPending(std::string_view urlPart, Answer answer);
    // Answers the newest waiting request whose URL holds `urlPart`, before older ones of the same
    // URL; false when none waits.
    bool answerNewest(std::string_view urlPart, Answer answer);
    std::size_t pendingCount() const { return pending_.size(); }

    const std::vector<SentRequest>& requests() const { return requests_; }
    std::vector<SentRequest> requestsTo(std::string_view urlPart) const;
    const SentRequest& lastRequest() const;  // fails the test when nothing was sent
    void clearRequests();

    void get(platform::net::GetRequest request, std::function<void(platform::net::Response)> onSuccess,
             std::function<void(platform::net::Error)> onFailure) override;
    std::shared_ptr<platform::net::Request> newRequest(platform::net::RequestSpec spec) override;
    platform::net::Outcome blockingGet(const std::string& url, platform::Duration timeout) override;

private:
    friend class ScriptedRequest;
    ScriptedHttp() = default;

    struct Rule {
        std::string urlPart;
        Answer answer;
    };

    std::size_t record(SentRequest request);
    std::optional<Answer> takeAnswer(const std::string& url);
    void start(std::shared_ptr<ScriptedCall> call);
    void answer(const std::shared_ptr<ScriptedCall>& call, const Answer& answer);
    void answerWaiting(std::deque<std::shared_ptr<ScriptedCall>>::iterator waiting, const Answer& answer);
    void cancel(const std::shared_ptr<ScriptedCall>& call);
    platform::net::Outcome answerNow(const std::string& url);

    std::vector<SentRequest> requests_;
    std::deque<Rule> queued_;
    std::vector<Rule> lasting_;
    std::optional<Answer> defaultAnswer_;
    std::deque<std::shared_ptr<ScriptedCall>> pending_;
};

}  // namespace support
