/*
 * Answers the program's HTTP requests from rules a test sets up instead of from the network. Every
 * request is recorded, then its URL is matched by substring against one-shot rules first, then
 * lasting rules newest first, then an optional default answer. An answer is always delivered
 * through the main loop, posted or after its delay, never inside the call that sent the request. A
 * request with no answer waits in `pending_` until the test answers it by URL or it is cancelled.
 * Blocking GETs are answered at once from the same rules.
 */
#include "support/ScriptedHttp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/core/RunLoop.h"
#include "support/ScriptedRequest.h"

namespace support {

using platform::net::Error;
using platform::net::FailureKind;
using platform::net::Outcome;
using platform::net::Response;

namespace {

Outcome outcomeOf(const Answer& answer) {
    // A failure answer ignores status, body and headers.
    if (answer.failure) return Error{*answer.failure, "scripted failure", 0};
    Response response;
    response.status = answer.status;
    response.body = answer.body;
    response.headers = answer.headers;
    // The content type is added as a header and also set on the response through setContentType.
    if (!answer.contentType.empty()) {
        response.headers.emplace_back("Content-Type", answer.contentType);
        platform::net::setContentType(response, answer.contentType);
    }
    return response;
}

}  // namespace

Answer::Answer(long status, std::string contentType, std::string body, platform::net::Headers headers,
               platform::Duration delay)
    : status(status),
      contentType(std::move(contentType)),
      body(std::move(body)),
      headers(std::move(headers)),
      delay(delay) {}

Answer Answer::failing(FailureKind kind, platform::Duration delay) {
    Answer answer;
    answer.failure = kind;
    answer.delay = delay;
    return answer;
}

std::shared_ptr<ScriptedHttp> ScriptedHttp::install() {
    // Installing it routes the program's requests here. It is owned by a shared_ptr, which
    // newRequest's weak_from_this needs.
    std::shared_ptr<ScriptedHttp> http(new ScriptedHttp());
    platform::net::installHttp(http);
    return http;
}

ScriptedHttp::~ScriptedHttp() {
    // Callbacks of unanswered requests may hold their request, which holds the call.
    for (const auto& call : pending_) call->drop();
}

void ScriptedHttp::respondTo(std::string urlPart, Answer answer) {
    queued_.push_back({std::move(urlPart), std::move(answer)});
}

void ScriptedHttp::respondAlways(std::string urlPart, Answer answer) {
    lasting_.push_back({std::move(urlPart), std::move(answer)});
}

void ScriptedHttp::setDefaultAnswer(std::optional<Answer> answer) { defaultAnswer_ = std::move(answer); }

std::size_t ScriptedHttp::record(SentRequest request) {
    requests_.push_back(std::move(request));
    return requests_.size() - 1;
}

std::optional<Answer> ScriptedHttp::takeAnswer(const std::string& url) {
    // The first matching one-shot rule is used and removed. For example, two respondTo("/login")
    // answers serve the first and second login requests in turn.
    const auto queued = std::find_if(queued_.begin(), queued_.end(),
                                     [&](const Rule& rule) { return url.find(rule.urlPart) != std::string::npos; });
    if (queued != queued_.end()) {
        Answer answer = std::move(queued->answer);
        queued_.erase(queued);
        return answer;
    }
    // Lasting rules are searched from the back, so a later rule for an overlapping part wins over
    // an earlier one, and the rule is kept.
    const auto lasting = std::find_if(lasting_.rbegin(), lasting_.rend(),
                                      [&](const Rule& rule) { return url.find(rule.urlPart) != std::string::npos; });
    if (lasting != lasting_.rend()) return lasting->answer;
    // Without a default answer this is empty, and the call is left pending.
    return defaultAnswer_;
}

void ScriptedHttp::start(std::shared_ptr<ScriptedCall> call) {
    if (auto scripted = takeAnswer(call->url)) {
        answer(call, *scripted);
    } else {
        pending_.push_back(std::move(call));
    }
}

void ScriptedHttp::answer(const std::shared_ptr<ScriptedCall>& call, const Answer& answer) {
    auto task = ScriptedCall::answerStep(call, outcomeOf(answer));
    // A delay above zero schedules the answer on the main loop's timer. Otherwise it is posted,
    // which still runs only after the current step.
    if (answer.delay > platform::Duration::zero()) {
        platform::mainLoop().after(answer.delay, std::move(task));
    } else {
        platform::mainLoop().post(std::move(task));
    }
}

// The oldest pending call whose URL contains `urlPart` is answered.
bool ScriptedHttp::answerPending(std::string_view urlPart, Answer scripted) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& call) {
        return call->url.find(urlPart) != std::string::npos;
    });
    if (it == pending_.end()) return false;
    answerWaiting(it, scripted);
    return true;
}

bool ScriptedHttp::answerNewest(std::string_view urlPart, Answer scripted) {
    const auto it = std::find_if(pending_.rbegin(), pending_.rend(), [&](const auto& call) {
        return call->url.find(urlPart) != std::string::npos;
    });
    if (it == pending_.rend()) return false;
    // std::next(it).base() turns the reverse iterator into a forward iterator to the same call.
    answerWaiting(std::next(it).base(), scripted);
    return true;
}

void ScriptedHttp::answerWaiting(std::deque<std::shared_ptr<ScriptedCall>>::iterator waiting, const Answer& scripted) {
    // The call is copied out before erase, which invalidates `waiting`.
    auto call = *waiting;
    pending_.erase(waiting);
    answer(call, scripted);
}

void ScriptedHttp::cancel(const std::shared_ptr<ScriptedCall>& call) {
    call->cancelled = true;
    call->drop();
    // After clearRequests the record is SIZE_MAX and fails this check, so no record is marked.
    if (call->record < requests_.size()) requests_[call->record].cancelled = true;
    // A call already answered is not in `pending_`, but its posted step still sees `cancelled` and
    // delivers nothing.
    std::erase(pending_, call);
}

Outcome ScriptedHttp::answerNow(const std::string& url) {
    auto scripted = takeAnswer(url);
    // When no rule and no default match, the answer is a TimedOut error.
    if (!scripted) return Error{FailureKind::TimedOut, "no scripted answer", 0};
    return outcomeOf(*scripted);
}

std::vector<SentRequest> ScriptedHttp::requestsTo(std::string_view urlPart) const {
    std::vector<SentRequest> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [&](const SentRequest& request) { return request.url.find(urlPart) != std::string::npos; });
    return matching;
}

const SentRequest& ScriptedHttp::lastRequest() const {
    // When nothing was sent, the expectation fails and this empty request is returned instead of
    // reading past the end.
    static const SentRequest none;
    EXPECT_FALSE(requests_.empty()) << "no request was sent";
    return requests_.empty() ? none : requests_.back();
}

void ScriptedHttp::clearRequests() {
    requests_.clear();
    // Pending calls keep pointing at records that are gone; SIZE_MAX keeps cancel from marking a
    // new request that takes the same index.
    for (const auto& call : pending_) call->record = SIZE_MAX;
}

void ScriptedHttp::get(platform::net::GetRequest request, std::function<void(Response)> onSuccess,
                       std::function<void(Error)> onFailure) {
    SentRequest sent;
    sent.kind = RequestKind::Get;
    sent.url = platform::net::fullUrl(request);
    sent.query = platform::net::queryText(request.query);
    sent.acceptableContentTypes = request.acceptableContentTypes;
    auto call = std::make_shared<ScriptedCall>();
    call->url = sent.url;
    // The request is recorded before an answer is looked for, so it shows in requests() even while
    // it waits.
    call->record = record(std::move(sent));
    call->get = std::move(request);
    call->onComplete = std::move(onSuccess);
    call->onFailure = std::move(onFailure);
    start(std::move(call));
}

std::shared_ptr<platform::net::Request> ScriptedHttp::newRequest(platform::net::RequestSpec spec) {
    // The request holds only a weak pointer, so it does not keep this object alive.
    return std::make_shared<ScriptedRequest>(weak_from_this(), std::move(spec));
}

Outcome ScriptedHttp::blockingGet(const std::string& url, platform::Duration timeout) {
    SentRequest sent;
    sent.kind = RequestKind::BlockingGet;
    sent.url = url;
    sent.timeout = timeout;
    // A blocking GET is recorded like the others, with its timeout, then answered at once from the
    // same rules.
    record(std::move(sent));
    return answerNow(url);
}

}  // namespace support
