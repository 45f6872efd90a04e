#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Http.h"

namespace support {

// One asynchronous scripted request waiting for its answer.
struct ScriptedCall {
    std::size_t record = 0;  // its index in ScriptedHttp::requests()
    std::string url;
    std::optional<platform::net::GetRequest> get;  // a GET's rules for failing an answer
    std::function<void(platform::net::Response)> onComplete;
    std::function<void(platform::net::Error)> onFailure;
    bool cancelled = false;

    // The step that runs one callback with the outcome unless the call is cancelled by then.
    // It takes the callbacks along, so a step dropped unrun (its loop gone) frees them.
    static std::function<void()> answerStep(const std::shared_ptr<ScriptedCall>& call,
                                            platform::net::Outcome outcome);
    // Forgets the callbacks, which may hold the request itself.
    void drop();
};

}  // namespace support
