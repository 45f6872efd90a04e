/*
 * Declares the scripted transport's request object, which keeps its spec and, once started
 * asynchronously, the call the transport answers.
 */
#pragma once

#include <memory>

#include "platform/net/Http.h"
#include "support/ScriptedCall.h"

namespace support {

class ScriptedHttp;

// A request object of ScriptedHttp; like the real one, destroying it cancels it.
class ScriptedRequest final : public platform::net::Request {
public:
    ScriptedRequest(std::weak_ptr<ScriptedHttp> http, platform::net::RequestSpec spec);
    ~ScriptedRequest() override;

    const platform::net::RequestSpec& spec() const override { return spec_; }
    void startAsynchronous(std::function<void(platform::net::Response)> onComplete,
                           std::function<void(platform::net::Error)> onFailure) override;
    platform::net::Outcome startSynchronous() override;
    void cancel() override;

private:
    // Weak, so a request that outlives its transport does not keep it alive.
    std::weak_ptr<ScriptedHttp> http_;
    platform::net::RequestSpec spec_;
    bool started_ = false;
    bool cancelled_ = false;
    // Null until an asynchronous start and again after cancel.
    std::shared_ptr<ScriptedCall> call_;
};

}  // namespace support
