#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "service/soap/ServiceArgs.h"
#include "service/clients/ServiceQueue.h"
#include "service/clients/ServiceRequest.h"
#include "service/clients/ServiceResult.h"

namespace tracker {

using ServiceResultList = std::vector<std::shared_ptr<ServiceResult>>;

// Told of the shared sender's calls; every operation is optional.
class ServiceHelperDelegate {
public:
    virtual ~ServiceHelperDelegate() = default;
    virtual void progressRequest(ServiceRequest& /*request*/) {}
    virtual void finishSoapRequest(const std::shared_ptr<ServiceResult>& /*result*/) {}
    virtual void failedSoapRequest(const platform::net::Error& /*error*/, const UserInfo& /*userInfo*/) {}
    virtual void finishQueueComplete(const ServiceResultList& /*results*/) {}
};

// A SOAP sender with synchronous, delegate and callback calls and a request queue. Its finish
// and failure callbacks belong to the instance: they hear delegate calls and queued requests.
class ServiceHelper {
public:
    using FinishBlock = std::function<void(const std::shared_ptr<ServiceResult>&)>;
    using FailedBlock = std::function<void(const platform::net::Error&, const UserInfo&)>;
    using QueueFinishBlock = std::function<void(const ServiceResultList&)>;
    using ProgressBlock = std::function<void(ServiceRequest&)>;

    static constexpr std::chrono::seconds kTimeout{30};

    static ServiceHelper& sharedInstance();
    explicit ServiceHelper(std::weak_ptr<ServiceHelperDelegate> delegate = {});
    ServiceHelper(const ServiceHelper&) = delete;
    ServiceHelper& operator=(const ServiceHelper&) = delete;
    ~ServiceHelper();

    // POST of the envelope with Host, Content-Type, Content-Length and SOAPAction; 30 seconds;
    // certificates are checked as on every request.
    static std::shared_ptr<ServiceRequest> commonSharedRequest(const ServiceArgs& args);
    std::shared_ptr<ServiceRequest> requestWithServerArgs(const ServiceArgs& args) const { return commonSharedRequest(args); }
    // The namespace followed by the method, with a "/" between unless the namespace ends with one.
    static std::string soapAction(const std::string& nameSpace, const std::string& methodName);

    // Blocking calls on the calling thread.
    std::shared_ptr<ServiceResult> syncService(const ServiceArgs& args);
    std::shared_ptr<ServiceResult> syncServiceError(const ServiceArgs& args, std::optional<platform::net::Error>& error);
    std::shared_ptr<ServiceResult> syncServiceMethodName(const std::string& methodName);
    std::shared_ptr<ServiceResult> syncServiceMethodNameError(const std::string& methodName,
                                                              std::optional<platform::net::Error>& error);
    static std::shared_ptr<ServiceResult> syncMethodName(const std::string& methodName);
    static std::shared_ptr<ServiceResult> syncMethodNameError(const std::string& methodName,
                                                              std::optional<platform::net::Error>& error);

    // Delegate calls: one at a time; a new one cancels the running one without any callback.
    void asynService(const ServiceArgs& args);
    void asynServiceDelegate(const ServiceArgs& args, std::weak_ptr<ServiceHelperDelegate> delegate);
    void asynServiceMethodNameDelegate(const std::string& methodName, std::weak_ptr<ServiceHelperDelegate> delegate);
    static void asynMethodNameDelegate(const std::string& methodName, std::weak_ptr<ServiceHelperDelegate> delegate);

    // Callback calls: each request reports only to its own callbacks.
    void asynServiceProgressSuccessFailed(const ServiceArgs& args, ProgressBlock progress, FinishBlock success,
                                          FailedBlock failed);
    void asynServiceSuccessFailed(const ServiceArgs& args, FinishBlock success, FailedBlock failed);
    void asynServiceMethodNameProgressSuccessFailed(const std::string& methodName, ProgressBlock progress,
                                                    FinishBlock success, FailedBlock failed);
    void asynServiceMethodNameSuccessFailed(const std::string& methodName, FinishBlock success, FailedBlock failed);
    static void asynMethodNameProgressSuccessFailed(const std::string& methodName, ProgressBlock progress,
                                                    FinishBlock success, FailedBlock failed);
    static void asynMethodNameSuccessFailed(const std::string& methodName, FinishBlock success, FailedBlock failed);

    // The queue.
    void addQueue(std::shared_ptr<ServiceRequest> request);
    void addRangeQueue(const std::vector<std::shared_ptr<ServiceRequest>>& requests);
    void resetQueue();
    void startQueue();
    void startQueue(std::weak_ptr<ServiceHelperDelegate> delegate);
    void startQueueFailedComplete(FinishBlock finish, FailedBlock failed, QueueFinishBlock complete);

    void setDelegate(std::weak_ptr<ServiceHelperDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ServiceRequest>& httpRequest() const { return httpRequest_; }
    const std::vector<std::shared_ptr<ServiceRequest>>& requestList() const { return requestList_; }
    const ServiceResultList& queueResults() const { return queueResults_; }

private:
    void requestFinished(ServiceRequest& request);
    void requestFailed(ServiceRequest& request);
    void requestFetchComplete(ServiceRequest& request);
    void requestFetchFailed(ServiceRequest& request);
    void queueFetchComplete();
    void prepareLists();

    std::weak_ptr<ServiceHelperDelegate> delegate_;
    FinishBlock finishBlock_;
    FailedBlock failedBlock_;
    QueueFinishBlock queueFinishBlock_;
    ServiceResultList queueResults_;
    std::vector<std::shared_ptr<ServiceRequest>> requestList_;
    std::shared_ptr<ServiceRequest> httpRequest_;
    std::unique_ptr<ServiceQueue> networkQueue_;
};

}  // namespace tracker
