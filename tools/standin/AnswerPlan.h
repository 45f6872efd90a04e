#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/AnswerGate.h"
#include "standin/AnswerRule.h"
#include "standin/RequestJitter.h"

namespace tracker::standin {

// How the stand-in service answers its calls beyond handling them: the rules and the jitter given
// on its command line and the gates tests put on single calls. It counts the calls of each method.
// Every wait ends at once when the plan ends (the server stopping). Any thread.
class AnswerPlan {
public:
    // What becomes of one call.
    struct Call {
        std::string method;
        std::size_t number = 0;           // 1 for the method's first call
        std::optional<std::string> code;  // answered in place of handling
        bool drop = false;                // handled, then its connection closed unanswered
    };

    void add(AnswerRule rule);
    // Tells `report` what the rules do to each call they act on, as the call comes, e.g.
    // "commYL call 1: dropped unanswered after handling".
    void reportTo(std::function<void(const std::string&)> report);
    // Holds the next call of `method`, at `moment`, until the gate is released.
    std::shared_ptr<AnswerGate> holdNext(const std::string& method, Moment moment);
    // Lets every call wait its jitter before handling, besides what the rules say.
    void jitter(RequestJitter jitter);

    // Counts a call and holds it back as long as the rules and gates say before handling.
    Call arrive(const std::string& method);
    // Holds a handled call back as long as they say after handling.
    void leave(const Call& call);
    // Ends every wait, now and later, and opens every gate.
    void end();

private:
    struct GateOnCall {
        std::string method;
        std::size_t call;
        Moment moment;
        std::shared_ptr<AnswerGate> gate;
    };

    void holdBack(const Call& call, Moment moment);

    mutable std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::vector<AnswerRule> rules_;
    std::optional<RequestJitter> jitter_;
    std::vector<GateOnCall> gates_;
    std::map<std::string, std::size_t, std::less<>> calls_;
    std::function<void(const std::string&)> report_;
};

}  // namespace tracker::standin
