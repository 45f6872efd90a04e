#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/AnswerGate.h"
#include "standin/AnswerRule.h"
#include "standin/RequestJitter.h"
#include "standin/WireTypes.h"

namespace tracker::standin {

// How the stand-in service answers its calls beyond handling them: the rules and the jitter given
// on its command line and the gates tests put on single calls. It counts the calls of each method
// it serves and says how long each waits; the server does the waiting. Any thread.
class AnswerPlan {
public:
    // Only calls of these methods are counted and planned: a name no rule can match costs nothing.
    explicit AnswerPlan(std::vector<std::string_view> servedMethods) : served_(std::move(servedMethods)) {}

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

    // Counts a call and tells what the rules do to it; a call of a method not served is number 0
    // and left alone.
    Call arrive(const std::string& method);
    // Makes `reply` wait as long as the rules, the jitter and the gates say for the call at
    // `moment`: its gates first, then its delay, so that calls let through together wait from the
    // same moment.
    void holdBack(Reply& reply, const Call& call, Moment moment);
    // Ends every wait to come and opens every gate not yet passed.
    void end();

private:
    struct GateOnCall {
        std::string method;
        std::size_t call;
        Moment moment;
        std::shared_ptr<AnswerGate> gate;
    };

    const std::vector<std::string_view> served_;
    mutable std::mutex mutex_;
    bool ended_ = false;
    std::vector<AnswerRule> rules_;
    std::optional<RequestJitter> jitter_;
    std::vector<GateOnCall> gates_;
    std::map<std::string, std::size_t, std::less<>> calls_;
    std::function<void(const std::string&)> report_;
};

}  // namespace tracker::standin
