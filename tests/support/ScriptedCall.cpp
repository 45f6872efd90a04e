/*
 * Builds the deferred step that hands a scripted outcome to a call's callbacks, and lets a call
 * forget its callbacks.
 */
#include "support/ScriptedCall.h"

#include <utility>

namespace support {

std::function<void()> ScriptedCall::answerStep(const std::shared_ptr<ScriptedCall>& call,
                                               platform::net::Outcome outcome) {
    // For a GET, a response may be turned into an error by the request's own rules before it is
    // delivered.
    if (call->get) {
        if (const auto* response = std::get_if<platform::net::Response>(&outcome)) {
            if (auto error = platform::net::rejection(*call->get, *response)) outcome = std::move(*error);
        }
    }
    // The callbacks are moved out of the call, so once the step exists the call no longer holds
    // them. A second step made for the same call would find them empty and run nothing.
    return [call, complete = std::exchange(call->onComplete, nullptr), fail = std::exchange(call->onFailure, nullptr),
            outcome = std::move(outcome)]() mutable {
        // The flag is read when the step runs, so a cancel between posting and running still stops
        // delivery.
        if (call->cancelled) return;
        if (auto* response = std::get_if<platform::net::Response>(&outcome)) {
            if (complete) complete(std::move(*response));
        } else if (fail) {
            fail(std::get<platform::net::Error>(std::move(outcome)));
        }
    };
}

void ScriptedCall::drop() {
    onComplete = nullptr;
    onFailure = nullptr;
}

}  // namespace support
