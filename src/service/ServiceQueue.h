#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "service/ServiceRequest.h"

namespace tracker {

// The operation queue of the queued SOAP clients: its requests run side by side; each reports
// when it finishes or fails, and the queue reports once all of them have.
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
    void addOperation(std::shared_ptr<ServiceRequest> request) { requests_.push_back(std::move(request)); }
    // Starts every added request; an empty queue reports at once, on the main loop.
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
