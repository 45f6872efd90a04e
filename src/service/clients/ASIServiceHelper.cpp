/*
 * Collects ServiceRequests, runs them through a ServiceQueue and relays each finish, failure and
 * the queue's completion to stored callbacks. startQueue rewires the queue's three callbacks to
 * this helper, adds every listed request and starts it. Finished requests collect in queueResults_
 * until the completion callback has seen them; then both lists empty and the queue resets. The
 * queue callbacks capture this, so the helper must outlive a running queue.
 */
#include "service/clients/ASIServiceHelper.h"

#include <algorithm>

namespace tracker {

void ASIServiceHelper::prepareLists() {
    // Results of the last run are cleared only when a new list begins from empty.
    if (requestList_.empty()) queueResults_.clear();
}

void ASIServiceHelper::addQueue(std::shared_ptr<ServiceRequest> request) {
    prepareLists();
    if (std::find(requestList_.begin(), requestList_.end(), request) == requestList_.end()) {
        requestList_.push_back(std::move(request));
    }
}

void ASIServiceHelper::addQueues(const RequestList& requests) {
    prepareLists();
    // The given list replaces the current one as it is, duplicates included.
    requestList_ = requests;
}

void ASIServiceHelper::resetQueue() {
    if (!networkQueue_) networkQueue_ = std::make_unique<ServiceQueue>();
    networkQueue_->reset();
    networkQueue_->setCallbacks([this](ServiceRequest& r) { requestFetchComplete(r); },
                                [this](ServiceRequest& r) { requestFetchFailed(r); }, [this] { queueFetchComplete(); });
}

void ASIServiceHelper::startQueue() {
    resetQueue();
    for (const auto& request : requestList_) networkQueue_->addOperation(request);
    networkQueue_->go();
}

void ASIServiceHelper::startQueueFailedComplete(FinishBlock finish, FailedBlock failed, CompleteBlock complete) {
    finishBlock_ = std::move(finish);
    failedBlock_ = std::move(failed);
    completeBlock_ = std::move(complete);
    startQueue();
}

void ASIServiceHelper::requestFetchComplete(ServiceRequest& request) {
    // Copying the block keeps it alive even if the callback reassigns finishBlock_.
    if (auto block = finishBlock_) block(request);
    queueResults_.push_back(request.shared_from_this());
}

void ASIServiceHelper::requestFetchFailed(ServiceRequest& request) {
    // A failure without an error reports a default Error.
    if (auto block = failedBlock_) block(request.error().value_or(platform::net::Error{}), request.userInfo());
}

void ASIServiceHelper::queueFetchComplete() {
    if (auto block = completeBlock_) block(queueResults_, *networkQueue_);
    clearAndDelegate();
}

void ASIServiceHelper::clearAndDelegate() {
    requestList_.clear();
    queueResults_.clear();
    resetQueue();
}

}  // namespace tracker
