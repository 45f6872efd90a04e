#include "service/clients/ServiceRequest.h"

#include "platform/core/RunLoop.h"
#include "platform/net/AnswerIntake.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/Unanswered.h"

namespace tracker {

std::shared_ptr<ServiceRequest> ServiceRequest::create(platform::net::RequestSpec spec) {
    return std::shared_ptr<ServiceRequest>(new ServiceRequest(std::move(spec)));
}

ServiceRequest::~ServiceRequest() {
    if (request_) request_->cancel();
}

std::optional<std::string> ServiceRequest::header(std::string_view name) const {
    return platform::net::headerValue(spec_.headers, name);
}

bool ServiceRequest::startAsynchronous(Callback finished, Callback failed) {
    if (started_) return false;
    started_ = true;
    finished_ = std::move(finished);
    failed_ = std::move(failed);
    self_ = shared_from_this();
    request_ = platform::net::http().newRequest(spec_);
    auto notice = std::make_shared<Unanswered<ServiceRequest>>(self_);
    notice_ = notice;
    request_->startAsynchronous(
        [notice](platform::net::Response response) {
            if (auto request = notice->owner()) request->finish(std::move(response));
        },
        [notice](platform::net::Error error) {
            if (auto request = notice->owner()) request->finish(std::move(error));
        });
    return true;
}

void ServiceRequest::startSynchronous() {
    if (started_) return;
    started_ = true;
    request_ = platform::net::http().newRequest(spec_);
    finish(request_->startSynchronous());  // no callbacks and no self-reference to let go of
}

void ServiceRequest::clearCallbacks() {
    finished_ = nullptr;
    failed_ = nullptr;
}

void ServiceRequest::abandon() {
    clearCallbacks();
    if (auto keep = std::move(self_)) platform::mainLoop().post([keep] {});
}

void ServiceRequest::cancel() {
    // An answer already on its way to the loop must not reach a run started after this cancel.
    if (auto notice = notice_.lock()) notice->disarm();
    if (request_) request_->cancel();
    clearCallbacks();
    if (!hasEnded()) {
        // The transport request is final once cancelled; a later start makes a new one.
        request_.reset();
        started_ = false;
    }
    // The self-reference goes last: nothing of this request is touched after it.
    auto keep = std::move(self_);
}

std::string ServiceRequest::responseString() const {
    ASIServiceHTTPRequest::Reply reply;
    reply.response = response_;
    reply.error = error_;
    return ASIServiceHTTPRequest::responseString(reply);
}

void ServiceRequest::finish(platform::net::Outcome outcome) {
    if (auto* response = std::get_if<platform::net::Response>(&outcome)) {
        response_ = std::move(*response);
    } else {
        error_ = std::get<platform::net::Error>(std::move(outcome));
    }
    auto finished = std::move(finished_);
    auto failed = std::move(failed_);
    clearCallbacks();
    auto keep = std::move(self_);
    if (keep) platform::mainLoop().post([keep] {});
    if (error_) {
        if (failed) failed(*this);
        return;
    }
    if (!finished) return;
    // An answer that cannot be held is a failed one: what waits finds the error in place of it.
    platform::net::takeAnswer([&] { finished(*this); },
                              [&](platform::net::Error error) {
                                  response_.reset();
                                  error_ = std::move(error);
                                  if (failed) failed(*this);
                              });
}

}  // namespace tracker
