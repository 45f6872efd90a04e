/*
 * Sends one SOAP-route call through the platform HTTP client and records what it gave in a Reply
 * that it shares with ASIServiceResult. Either start checks the description with refusal(), builds
 * a transport request from it, and sends the response or error to finish(). finish() records only
 * the first outcome, reports it to the ledger write when there is one, and then runs the
 * completion or the failure. During an asynchronous call, self_ keeps the request alive, and
 * releaseSelf() drops that reference on a later turn of the main loop. responseString() decodes
 * the body to UTF-8 with iconv.
 */
#include "service/clients/ASIServiceHTTPRequest.h"

#include <iconv.h>

#include <cctype>

#include "platform/core/RunLoop.h"
#include "platform/net/AnswerIntake.h"
#include "service/clients/ASIServiceResult.h"
#include "service/clients/Unanswered.h"
#include "service/soap/SoapText.h"

namespace tracker {

// The constructor is private, so std::make_shared cannot reach it.
std::shared_ptr<ASIServiceHTTPRequest> ASIServiceHTTPRequest::requestWithArgs(std::shared_ptr<ASIServiceArgs> args) {
    return std::shared_ptr<ASIServiceHTTPRequest>(new ASIServiceHTTPRequest(std::move(args)));
}

std::shared_ptr<ASIServiceHTTPRequest> ASIServiceHTTPRequest::requestWithMethodName(std::string methodName) {
    return requestWithArgs(ASIServiceArgs::serviceMethodName(std::move(methodName)));
}

ASIServiceHTTPRequest::ASIServiceHTTPRequest(std::shared_ptr<ASIServiceArgs> args) : args_(std::move(args)) {}

ASIServiceHTTPRequest::~ASIServiceHTTPRequest() {
    if (request_) request_->cancel();
}

void ASIServiceHTTPRequest::setServiceArgs(std::shared_ptr<ASIServiceArgs> args) {
    args_ = std::move(args);
    // The old wrapper holds the old description, so the next ServiceResult() builds a new one.
    result_.reset();
}

std::shared_ptr<ASIServiceResult> ASIServiceHTTPRequest::ServiceResult() {
    // Passing this lets the wrapper hold the request weakly and share reply_.
    if (!result_) result_ = ASIServiceResult::instanceWithRequest(this, args_);
    return result_;
}

void ASIServiceHTTPRequest::success(std::function<void()> completion, std::function<void()> failure) {
    completion_ = std::move(completion);
    failure_ = std::move(failure);
    startAsynchronous();
}

std::optional<platform::net::Error> ASIServiceHTTPRequest::refusal() const {
    if (!args_) return platform::net::Error{platform::net::FailureKind::Other, "no request description"};
    if (const auto& params = args_->soapParams()) {
        for (const auto& [name, value] : *params) {
            // The first parameter that fails stops the check, and its name goes into the error.
            if (!SoapText::carries(value)) {
                return platform::net::Error{platform::net::FailureKind::Other, name + " holds text XML cannot carry"};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<platform::net::Request> ASIServiceHTTPRequest::initRequestParams() {
    // This is set before sending, so an answer with no charset decodes by the description's
    // encoding. It dereferences args_ and runs only after refusal() has passed.
    reply_->defaultEncoding = args_->defaultEncoding();
    return platform::net::http().newRequest(args_->requestSpec());
}

void ASIServiceHTTPRequest::startAsynchronous() {
    // Because of started_, calling success() after an earlier start stores the callbacks but sends
    // nothing.
    if (started_) return;
    started_ = true;
    self_ = shared_from_this();
    // The write is made before the refusal check, so a refused request also reaches the ledger as
    // failed.
    if (args_) write_.emplace(args_->methodName().value_or(""), args_->soapParams().value_or(SoapParams{}));
    if (auto refused = refusal()) {
        std::weak_ptr<ASIServiceHTTPRequest> weak = self_;
        // Posting means the failure never runs inside startAsynchronous(). The weak pointer makes
        // the post do nothing once the request has gone.
        platform::mainLoop().post([weak, refused = std::move(*refused)] {
            if (auto self = weak.lock()) self->finish(refused);
        });
        return;
    }
    request_ = initRequestParams();
    // Both transport callbacks share one notice and reach the request only through owner().
    auto notice = std::make_shared<Unanswered<ASIServiceHTTPRequest>>(self_);
    request_->startAsynchronous(
        [notice](platform::net::Response response) {
            if (auto self = notice->owner()) self->finish(std::move(response));
        },
        [notice](platform::net::Error error) {
            if (auto self = notice->owner()) self->finish(std::move(error));
        });
}

// Unlike startAsynchronous(), this takes no self-reference and makes no ledger write: the caller
// waits for the result.
void ASIServiceHTTPRequest::startSynchronous() {
    if (started_) return;
    started_ = true;
    if (auto refused = refusal()) {
        finish(std::move(*refused));
        return;
    }
    request_ = initRequestParams();
    // Any stored callbacks run before this returns.
    finish(request_->startSynchronous());
}

std::string ASIServiceHTTPRequest::synchronousWithError(std::optional<platform::net::Error>& error) {
    startSynchronous();
    error = reply_->error;
    // On success the body is decoded whatever the status, so a 500 answer still yields its text.
    if (reply_->error) return {};
    return responseString(*reply_);
}

void ASIServiceHTTPRequest::cancel() {
    if (request_) request_->cancel();
    // A late finish() still records the outcome but has no callback left to run.
    completion_ = nullptr;
    failure_ = nullptr;
    releaseSelf();
}

void ASIServiceHTTPRequest::finish(platform::net::Outcome outcome) {
    // The first outcome wins; any later one is ignored.
    if (reply_->response || reply_->error) return;
    if (auto* response = std::get_if<platform::net::Response>(&outcome)) {
        reply_->response = std::move(*response);
    } else {
        reply_->error = std::get<platform::net::Error>(std::move(outcome));
    }
    // Taken out first: a callback usually holds this request, and must not keep it alive.
    auto completion = std::move(completion_);
    auto failure = std::move(failure_);
    // A moved-from std::function has an unspecified state, so both are cleared explicitly.
    completion_ = nullptr;
    failure_ = nullptr;
    // The release is posted, so this object outlives the rest of finish() even when self_ was the
    // last owner.
    releaseSelf();
    const auto fail = [&] {
        if (failure) failure();
    };
    // An answer that cannot be held is a failed one: what waits finds the error in place of it.
    const auto unheld = [&](platform::net::Error error) {
        // Dropping result_ makes the next wrapper read the error instead of the discarded answer.
        reply_->response.reset();
        reply_->error = std::move(error);
        result_.reset();
        if (!write_) return fail();
        write_->failed(*reply_->error, fail);
    };
    const auto run = [&] {
        if (reply_->error) return fail();
        // takeAnswer gets unheld as its path for an answer that cannot be held.
        if (completion) platform::net::takeAnswer(completion, unheld);
    };
    if (!write_) return run();
    // A transport error is logged as failed; run then calls the failure because reply_->error is
    // set.
    if (reply_->error) return write_->failed(*reply_->error, run);
    // Status 200 counts as taken and any other status as refused, but run calls the completion in
    // both cases. For example, a 404 is logged as refused and still runs the completion.
    write_->answered(reply_->response->status == 200 ? Change::Outcome::taken : Change::Outcome::refused, run);
}

void ASIServiceHTTPRequest::abandon() {
    completion_ = nullptr;
    failure_ = nullptr;
    releaseSelf();
}

void ASIServiceHTTPRequest::releaseSelf() {
    // The lambda becomes the owner, so destruction happens on a later turn of the loop, outside
    // the transport's call.
    if (self_) platform::mainLoop().post([keep = std::move(self_)] {});
}

std::string ASIServiceHTTPRequest::responseString(const Reply& reply) {
    if (!reply.response) return {};
    const std::string& bytes = reply.response->body;
    // For example, "ISO-8859-1" lowercases to "iso-8859-1" and goes to iconv. With no charset
    // named, the default "UTF-8" becomes "utf-8" and the bytes return unchanged.
    std::string charset = reply.response->charset.empty() ? reply.defaultEncoding : reply.response->charset;
    for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (charset.empty() || charset == "utf-8" || charset == "utf8") return bytes;

    // A charset iconv does not know, or bytes that are not in it, leave the bytes as they came.
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return bytes;
    // Each character takes at least one input byte and at most four UTF-8 bytes, so this buffer
    // bounds the output.
    std::string text(bytes.size() * 4 + 4, '\0');
    // iconv's signature takes char** but does not write the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = text.data();
    std::size_t outLeft = text.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // On any conversion error the raw bytes are returned, never partial text.
    if (converted == static_cast<std::size_t>(-1)) return bytes;
    text.resize(text.size() - outLeft);
    return text;
}

}  // namespace tracker
