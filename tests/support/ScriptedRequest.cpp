/*
 * Records each request with the scripted transport and lets that transport answer it. An
 * asynchronous start builds a ScriptedCall holding the log index, URL and callbacks and hands it
 * to the transport; a synchronous start takes the transport's immediate answer. The started_ and
 * cancelled_ flags let a request start at most once and never after cancel. The transport is held
 * weakly, so with it gone a start does nothing or reports a Cancelled error.
 */
#include "support/ScriptedRequest.h"

#include <utility>

#include "support/ScriptedHttp.h"

namespace support {

using platform::net::Error;
using platform::net::FailureKind;

namespace {

// Only the fields a RequestSpec carries are set, so query and acceptableContentTypes stay empty
// and cancelled stays false.
SentRequest sent(const platform::net::RequestSpec& spec) {
    SentRequest request;
    request.kind = RequestKind::Request;
    request.url = spec.url;
    request.method = spec.method;
    request.headers = spec.headers;
    request.body = spec.body;
    request.timeout = spec.timeout;
    return request;
}

}  // namespace

ScriptedRequest::ScriptedRequest(std::weak_ptr<ScriptedHttp> http, platform::net::RequestSpec spec)
    : http_(std::move(http)), spec_(std::move(spec)) {}

ScriptedRequest::~ScriptedRequest() { cancel(); }

// With the request already started, cancelled or without a transport, this returns without calling
// either callback.
void ScriptedRequest::startAsynchronous(std::function<void(platform::net::Response)> onComplete,
                                        std::function<void(Error)> onFailure) {
    auto http = http_.lock();
    if (started_ || cancelled_ || !http) return;
    started_ = true;
    call_ = std::make_shared<ScriptedCall>();
    // The call keeps the index of its entry in the transport's request log.
    call_->record = http->record(sent(spec_));
    call_->url = spec_.url;
    call_->onComplete = std::move(onComplete);
    call_->onFailure = std::move(onFailure);
    http->start(call_);
}

// Unlike the asynchronous start, no call is kept, so a later cancel has nothing to hand to the
// transport.
platform::net::Outcome ScriptedRequest::startSynchronous() {
    auto http = http_.lock();
    if (started_ || cancelled_ || !http) return Error{FailureKind::Cancelled, "cancelled", 0};
    started_ = true;
    http->record(sent(spec_));
    return http->answerNow(spec_.url);
}

void ScriptedRequest::cancel() {
    cancelled_ = true;
    // Taking the call out makes a second cancel, such as the destructor's after an explicit one,
    // return at once.
    auto call = std::exchange(call_, nullptr);
    if (!call) return;
    if (auto http = http_.lock()) {
        http->cancel(call);
    } else {
        call->cancelled = true;
        call->drop();
    }
}

}  // namespace support
