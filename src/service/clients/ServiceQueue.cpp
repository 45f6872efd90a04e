#include "service/clients/ServiceQueue.h"

#include <algorithm>

#include "platform/core/RunLoop.h"

namespace tracker {

void ServiceQueue::reset() {
    for (const auto& request : requests_) request->cancel();
    requests_.clear();
    running_ = 0;
    finished_ = nullptr;
    failed_ = nullptr;
    queueFinished_ = nullptr;
    // Steps posted for the old run no longer reach this queue.
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
}

void ServiceQueue::setCallbacks(RequestCallback finished, RequestCallback failed, QueueCallback queueFinished) {
    finished_ = std::move(finished);
    failed_ = std::move(failed);
    queueFinished_ = std::move(queueFinished);
}

void ServiceQueue::addOperation(std::shared_ptr<ServiceRequest> request) {
    if (!request || std::find(requests_.begin(), requests_.end(), request) != requests_.end()) return;
    requests_.push_back(std::move(request));
}

void ServiceQueue::go() {
    // Only what starts here reports here: a request that ended, or runs for another caller, is
    // neither waited for nor cancelled by this queue. Completions come later, on the main loop,
    // so counting as they start is safe.
    std::vector<std::shared_ptr<ServiceRequest>> started;
    for (const auto& request : requests_) {
        if (request->startAsynchronous([this](ServiceRequest& r) { report(finished_, r); },
                                       [this](ServiceRequest& r) { report(failed_, r); })) {
            started.push_back(request);
        }
    }
    requests_ = std::move(started);
    running_ = requests_.size();
    if (running_ == 0) {
        platform::mainLoop().post([this, alive = alive_] {
            if (*alive) reportQueueFinished();
        });
    }
}

// Callbacks run from copies: one may reset the queue, which drops the stored ones.
void ServiceQueue::report(const RequestCallback& callback, ServiceRequest& request) {
    const auto alive = alive_;
    if (auto copy = callback) copy(request);
    if (!*alive || running_ == 0 || --running_ > 0) return;
    requests_.clear();
    reportQueueFinished();
}

void ServiceQueue::reportQueueFinished() {
    if (auto copy = queueFinished_) copy();
}

}  // namespace tracker
