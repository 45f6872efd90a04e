#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Http.h"

namespace tracker {

template <typename Owner>
class Unanswered;

using UserInfo = std::map<std::string, std::string>;

// A request of the queued SOAP clients: what goes on the wire, the caller's user information and,
// once it has run, its answer or transport error. While it runs it keeps itself alive; exactly
// one of its callbacks runs, on the main loop, and none after cancel() or clearCallbacks(), nor
// when the transport ends with it in flight (it then lets go of its callbacks and of itself).
// A request that ended is never sent again; a cancelled one that had not ended may start anew,
// so that a queue started again re-sends what it interrupted.
class ServiceRequest : public std::enable_shared_from_this<ServiceRequest> {
public:
    using Callback = std::function<void(ServiceRequest&)>;

    static std::shared_ptr<ServiceRequest> create(platform::net::RequestSpec spec);
    ServiceRequest(const ServiceRequest&) = delete;
    ServiceRequest& operator=(const ServiceRequest&) = delete;
    ~ServiceRequest();

    const platform::net::RequestSpec& spec() const { return spec_; }
    std::optional<std::string> header(std::string_view name) const;
    const UserInfo& userInfo() const { return userInfo_; }
    void setUserInfo(UserInfo info) { userInfo_ = std::move(info); }

    // False, doing nothing, while the request runs or once it has ended.
    bool startAsynchronous(Callback finished, Callback failed);
    void startSynchronous();
    void clearCallbacks();
    void cancel();

    const std::optional<platform::net::Response>& response() const { return response_; }
    const std::optional<platform::net::Error>& error() const { return error_; }
    // The answer text, decoded by the charset it names (UTF-8 when it names none).
    std::string responseString() const;

private:
    explicit ServiceRequest(platform::net::RequestSpec spec) : spec_(std::move(spec)) {}
    void finish(platform::net::Outcome outcome);
    bool hasEnded() const { return response_ || error_; }
    // The transport let go of the callbacks unanswered: its own end with the request in flight.
    void abandon();
    friend class Unanswered<ServiceRequest>;

    platform::net::RequestSpec spec_;
    UserInfo userInfo_;
    std::shared_ptr<platform::net::Request> request_;
    std::shared_ptr<ServiceRequest> self_;
    std::weak_ptr<Unanswered<ServiceRequest>> notice_;  // of the run in flight
    Callback finished_;
    Callback failed_;
    std::optional<platform::net::Response> response_;
    std::optional<platform::net::Error> error_;
    bool started_ = false;
};

}  // namespace tracker
