/*
 * Builds SOAP POST requests from ServiceArgs and sends them in three ways: blocking on the calling
 * thread, one at a time reporting to the delegate and the instance's blocks, or per call with the
 * call's own callbacks. It also runs a list of requests through a ServiceQueue. Delegate calls and
 * queue runs share delegate_, finishBlock_ and failedBlock_, so setting the blocks for a queue
 * also changes who hears a delegate call finish. The static method-name shortcuts all use the
 * instance returned by sharedInstance(). Lambdas capture this, so an instance must outlive its
 * running delegate call and queue.
 */
#include "service/clients/ServiceHelper.h"

#include "service/soap/SoapText.h"

namespace tracker {

ServiceHelper& ServiceHelper::sharedInstance() {
    // A function-local static is built on first use and lives until the program exits.
    static ServiceHelper shared;
    return shared;
}

ServiceHelper::ServiceHelper(std::weak_ptr<ServiceHelperDelegate> delegate) : delegate_(std::move(delegate)) {}

ServiceHelper::~ServiceHelper() {
    // Only the delegate call is cancelled; per-call requests and the queue are not.
    if (httpRequest_) httpRequest_->cancel();
}

std::string ServiceHelper::soapAction(const std::string& nameSpace, const std::string& methodName) {
    // For example, "urn:svc/" with "Get" gives "urn:svc/Get", and "urn:svc" gives the same. An
    // empty namespace gives "/Get".
    if (!nameSpace.empty() && nameSpace.back() == '/') return nameSpace + methodName;
    return nameSpace + "/" + methodName;
}

std::shared_ptr<ServiceRequest> ServiceHelper::commonSharedRequest(const ServiceArgs& args) {
    platform::net::RequestSpec spec;
    spec.url = args.webURL();
    spec.method = "POST";
    spec.timeout = kTimeout;
    // Content-Length below is the byte size of this body.
    spec.body = args.soapMessage();
    // The Host header names the port too when the endpoint has one, as HTTP requires.
    spec.headers = {{"Host", SoapText::hostWithPort(spec.url)},
                    {"Content-Type", "text/xml; charset=utf-8"},
                    {"Content-Length", std::to_string(spec.body.size())},
                    {"SOAPAction", soapAction(args.effectiveNameSpace(), args.methodName().value_or(""))}};
    return ServiceRequest::create(std::move(spec));
}

std::shared_ptr<ServiceResult> ServiceHelper::syncService(const ServiceArgs& args) {
    std::optional<platform::net::Error> ignored;
    return syncServiceError(args, ignored);
}

std::shared_ptr<ServiceResult> ServiceHelper::syncServiceError(const ServiceArgs& args,
                                                               std::optional<platform::net::Error>& error) {
    auto request = requestWithServerArgs(args);
    request->startSynchronous();
    // The result is built even on failure, so the caller can still inspect the request.
    error = request->error();
    return ServiceResult::requestResult(std::move(request));
}

std::shared_ptr<ServiceResult> ServiceHelper::syncServiceMethodName(const std::string& methodName) {
    return syncService(*ServiceArgs::serviceMethodName(methodName));
}

std::shared_ptr<ServiceResult> ServiceHelper::syncServiceMethodNameError(const std::string& methodName,
                                                                         std::optional<platform::net::Error>& error) {
    return syncServiceError(*ServiceArgs::serviceMethodName(methodName), error);
}

std::shared_ptr<ServiceResult> ServiceHelper::syncMethodName(const std::string& methodName) {
    return sharedInstance().syncServiceMethodName(methodName);
}

std::shared_ptr<ServiceResult> ServiceHelper::syncMethodNameError(const std::string& methodName,
                                                                  std::optional<platform::net::Error>& error) {
    return sharedInstance().syncServiceMethodNameError(methodName, error);
}

void ServiceHelper::asynService(const ServiceArgs& args) {
    // Only one delegate call is tracked; the previous one is cancelled before it is replaced.
    if (httpRequest_) httpRequest_->cancel();
    httpRequest_ = requestWithServerArgs(args);
    // The delegate sees the request before it starts.
    if (auto delegate = delegate_.lock()) delegate->progressRequest(*httpRequest_);
    // The running request is cancelled when this sender goes, so its callbacks never outlive it.
    httpRequest_->startAsynchronous([this](ServiceRequest& r) { requestFinished(r); },
                                    [this](ServiceRequest& r) { requestFailed(r); });
}

void ServiceHelper::asynServiceDelegate(const ServiceArgs& args, std::weak_ptr<ServiceHelperDelegate> delegate) {
    // The delegate is set for the whole instance, so later queue reports go to it as well.
    delegate_ = std::move(delegate);
    asynService(args);
}

void ServiceHelper::asynServiceMethodNameDelegate(const std::string& methodName,
                                                  std::weak_ptr<ServiceHelperDelegate> delegate) {
    asynServiceDelegate(*ServiceArgs::serviceMethodName(methodName), std::move(delegate));
}

void ServiceHelper::asynMethodNameDelegate(const std::string& methodName, std::weak_ptr<ServiceHelperDelegate> delegate) {
    sharedInstance().asynServiceMethodNameDelegate(methodName, std::move(delegate));
}

void ServiceHelper::requestFinished(ServiceRequest& request) {
    auto result = ServiceResult::requestResult(request.shared_from_this());
    if (auto delegate = delegate_.lock()) delegate->finishSoapRequest(result);
    // Copying the block keeps it alive even if it reassigns finishBlock_ during the call. The
    // delegate is told first.
    if (auto block = finishBlock_) block(result);
}

void ServiceHelper::requestFailed(ServiceRequest& request) {
    // A failure without an error reports a default Error.
    const auto error = request.error().value_or(platform::net::Error{});
    if (auto delegate = delegate_.lock()) delegate->failedSoapRequest(error, request.userInfo());
    if (auto block = failedBlock_) block(error, request.userInfo());
}

void ServiceHelper::asynServiceProgressSuccessFailed(const ServiceArgs& args, ProgressBlock progress,
                                                     FinishBlock success, FailedBlock failed) {
    // The request is not kept in httpRequest_, so it neither replaces the delegate call nor is
    // cancelled by the destructor.
    auto request = requestWithServerArgs(args);
    if (progress) progress(*request);
    request->startAsynchronous(
        [success = std::move(success)](ServiceRequest& r) {
            // Only the call's own callbacks hear this; the delegate and the instance blocks do
            // not.
            if (success) success(ServiceResult::requestResult(r.shared_from_this()));
        },
        [failed = std::move(failed)](ServiceRequest& r) {
            if (failed) failed(r.error().value_or(platform::net::Error{}), r.userInfo());
        });
}

void ServiceHelper::asynServiceSuccessFailed(const ServiceArgs& args, FinishBlock success, FailedBlock failed) {
    asynServiceProgressSuccessFailed(args, nullptr, std::move(success), std::move(failed));
}

void ServiceHelper::asynServiceMethodNameProgressSuccessFailed(const std::string& methodName, ProgressBlock progress,
                                                               FinishBlock success, FailedBlock failed) {
    asynServiceProgressSuccessFailed(*ServiceArgs::serviceMethodName(methodName), std::move(progress),
                                     std::move(success), std::move(failed));
}

void ServiceHelper::asynServiceMethodNameSuccessFailed(const std::string& methodName, FinishBlock success,
                                                       FailedBlock failed) {
    asynServiceMethodNameProgressSuccessFailed(methodName, nullptr, std::move(success), std::move(failed));
}

void ServiceHelper::asynMethodNameProgressSuccessFailed(const std::string& methodName, ProgressBlock progress,
                                                        FinishBlock success, FailedBlock failed) {
    sharedInstance().asynServiceMethodNameProgressSuccessFailed(methodName, std::move(progress), std::move(success),
                                                                std::move(failed));
}

void ServiceHelper::asynMethodNameSuccessFailed(const std::string& methodName, FinishBlock success, FailedBlock failed) {
    sharedInstance().asynServiceMethodNameSuccessFailed(methodName, std::move(success), std::move(failed));
}

void ServiceHelper::prepareLists() {
    // Results of the last run are cleared only when a new list begins from empty.
    if (requestList_.empty()) queueResults_.clear();
}

void ServiceHelper::addQueue(std::shared_ptr<ServiceRequest> request) {
    prepareLists();
    // Duplicates are kept here, so a request added twice is queued twice.
    requestList_.push_back(std::move(request));
}

void ServiceHelper::addRangeQueue(const std::vector<std::shared_ptr<ServiceRequest>>& requests) {
    prepareLists();
    // The given list replaces the current one.
    requestList_ = requests;
}

void ServiceHelper::resetQueue() {
    if (!networkQueue_) networkQueue_ = std::make_unique<ServiceQueue>();
    networkQueue_->reset();
    // The callbacks are rewired on every reset because they capture this.
    networkQueue_->setCallbacks([this](ServiceRequest& r) { requestFetchComplete(r); },
                                [this](ServiceRequest& r) { requestFetchFailed(r); }, [this] { queueFetchComplete(); });
}

void ServiceHelper::startQueue() {
    resetQueue();
    for (const auto& request : requestList_) networkQueue_->addOperation(request);
    networkQueue_->go();
}

void ServiceHelper::startQueue(std::weak_ptr<ServiceHelperDelegate> delegate) {
    // The delegate is set for the whole instance, not just this run.
    delegate_ = std::move(delegate);
    startQueue();
}

void ServiceHelper::startQueueFailedComplete(FinishBlock finish, FailedBlock failed, QueueFinishBlock complete) {
    finishBlock_ = std::move(finish);
    failedBlock_ = std::move(failed);
    queueFinishBlock_ = std::move(complete);
    startQueue();
}

void ServiceHelper::requestFetchComplete(ServiceRequest& request) {
    auto result = ServiceResult::requestResult(request.shared_from_this());
    if (auto delegate = delegate_.lock()) delegate->finishSoapRequest(result);
    if (auto block = finishBlock_) block(result);
    // Results collect in the order the requests finish; failed requests are not added.
    queueResults_.push_back(std::move(result));
}

// Queue failures take the same path as delegate-call failures: the delegate, then failedBlock_.
void ServiceHelper::requestFetchFailed(ServiceRequest& request) { requestFailed(request); }

void ServiceHelper::queueFetchComplete() {
    if (auto delegate = delegate_.lock()) delegate->finishQueueComplete(queueResults_);
    if (auto block = queueFinishBlock_) block(queueResults_);
    // Both lists are cleared after the reports, so the list passed to them is valid only during
    // the call. The queue itself is not reset here.
    requestList_.clear();
    queueResults_.clear();
}

}  // namespace tracker
