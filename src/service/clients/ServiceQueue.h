#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "service/clients/ServiceRequest.h"

namespace tracker {

// The operation queue of the queued SOAP clients: its requests run side by side; each reports
// when it finishes or fails, and the queue reports once all of them have. A request is queued
// once however often it is added, and the queue waits only for the requests it started: one that
// has ended is not sent again.
class ServiceQueue {
public:
    using RequestCallback = std::function<void(ServiceRequest&)>;
    using QueueCallback = std::function<void()>;

    ServiceQueue() = default;
    ServiceQueue(const ServiceQueue&) = delete;
    ServiceQueue& operator=(const ServiceQueue&) = delete;
    ~ServiceQueue() { reset(); }

    // Cancels what runs, forgets the requests and the callbacks.
    void reset();
    void setCallbacks(RequestCallback finished, RequestCallback failed, QueueCallback queueFinished);
    void addOperation(std::shared_ptr<ServiceRequest> request);
    // Starts every added request that is neither running nor ended; with none started the queue
    // reports at once, on the main loop.
    void go();
    std::size_t operationCount() const { return requests_.size(); }

private:
    void report(const RequestCallback& callback, ServiceRequest& request);
    void reportQueueFinished();

    std::vector<std::shared_ptr<ServiceRequest>> requests_;
    std::size_t running_ = 0;
    RequestCallback finished_;
    RequestCallback failed_;
    QueueCallback queueFinished_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tracker
