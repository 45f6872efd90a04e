#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/net/Http.h"
#include "service/clients/ServiceQueue.h"
#include "service/clients/ServiceRequest.h"

namespace tracker {

// A plain request queue with callbacks: the queue part of ServiceHelper, without delegate and
// without answer wrappers.
class ASIServiceHelper {
public:
    using RequestList = std::vector<std::shared_ptr<ServiceRequest>>;
    using FinishBlock = std::function<void(ServiceRequest&)>;
    using FailedBlock = std::function<void(const platform::net::Error&, const UserInfo&)>;
    using CompleteBlock = std::function<void(const RequestList& results, ServiceQueue& queue)>;

    ASIServiceHelper() = default;
    ASIServiceHelper(const ASIServiceHelper&) = delete;
    ASIServiceHelper& operator=(const ASIServiceHelper&) = delete;

    void setFinishBlock(FinishBlock block) { finishBlock_ = std::move(block); }
    void setFailedBlock(FailedBlock block) { failedBlock_ = std::move(block); }
    void setCompleteBlock(CompleteBlock block) { completeBlock_ = std::move(block); }

    // A request already listed is not listed again.
    void addQueue(std::shared_ptr<ServiceRequest> request);
    // The list becomes the given one.
    void addQueues(const RequestList& requests);
    void resetQueue();
    void startQueue();
    void startQueueFailedComplete(FinishBlock finish, FailedBlock failed, CompleteBlock complete);
    // Empties both lists and resets the queue.
    void clearAndDelegate();

    const RequestList& requestList() const { return requestList_; }
    const RequestList& queueResults() const { return queueResults_; }

private:
    void requestFetchComplete(ServiceRequest& request);
    void requestFetchFailed(ServiceRequest& request);
    void queueFetchComplete();
    void prepareLists();

    RequestList queueResults_;
    RequestList requestList_;
    FinishBlock finishBlock_;
    FailedBlock failedBlock_;
    CompleteBlock completeBlock_;
    std::unique_ptr<ServiceQueue> networkQueue_;
};

}  // namespace tracker
