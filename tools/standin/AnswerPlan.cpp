/*
 * arrive() counts each call of a served method and folds the matching rules into a Call.
 * holdBack() adds the jitter and the matching Wait rules to the reply's delay. When gates from
 * holdNext() target that call and moment, it also wraps the reply so that it is produced only
 * after every gate passes. end() opens pending gates, opens later gates at once and stops holdBack
 * from adding anything.
 */
#include "standin/AnswerPlan.h"

#include <algorithm>
#include <utility>

namespace tracker::standin {

void AnswerPlan::add(AnswerRule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void AnswerPlan::reportTo(std::function<void(const std::string&)> report) {
    std::lock_guard lock(mutex_);
    report_ = std::move(report);
}

void AnswerPlan::jitter(RequestJitter jitter) {
    std::lock_guard lock(mutex_);
    jitter_ = jitter;
}

// The gate targets the method's count plus one at this moment. For example, after two selTer calls
// it holds call 3, so it must be set before that call arrives.
std::shared_ptr<AnswerGate> AnswerPlan::holdNext(const std::string& method, Moment moment) {
    auto gate = std::make_shared<AnswerGate>();
    std::lock_guard lock(mutex_);
    if (ended_) {
        // Once ended, the gate is already open, so its call passes straight through.
        gate->release();
    } else {
        const auto counted = calls_.find(method);
        gates_.push_back({method, (counted == calls_.end() ? 0 : counted->second) + 1, moment, gate});
    }
    return gate;
}

AnswerPlan::Call AnswerPlan::arrive(const std::string& method) {
    Call call;
    call.method = method;
    // served_ is const and read without the lock. A method outside it is not counted, leaving
    // number 0.
    if (std::find(served_.begin(), served_.end(), method) == served_.end()) return call;
    std::string note;
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(mutex_);
        call.number = ++calls_[method];
        for (const auto& rule : rules_) {
            if (!rule.matches(method, call.number)) continue;
            // A later matching Answer rule overrides an earlier code. A call can be both answered
            // and dropped.
            if (rule.action == AnswerRule::Action::Answer) call.code = rule.code;
            if (rule.action == AnswerRule::Action::Drop) call.drop = true;
            note += (note.empty() ? "" : ", ") + rule.description();
        }
        // Copied under the lock, so the report runs outside it.
        report = report_;
    }
    if (report && !note.empty()) report(method + " call " + std::to_string(call.number) + ": " + note);
    return call;
}

void AnswerPlan::holdBack(Reply& reply, const Call& call, Moment moment) {
    std::vector<std::shared_ptr<AnswerGate>> gates;
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        // Jitter applies only before handling. Wait rules add on top of it for their own moment.
        if (jitter_ && moment == Moment::BeforeHandling) reply.delay += jitter_->wait(call.method, call.number);
        for (const auto& rule : rules_) {
            if (rule.action == AnswerRule::Action::Wait && rule.moment == moment && rule.matches(call.method, call.number)) {
                reply.delay += rule.wait;
            }
        }
        // Matching gates are removed as they are taken, so each gate holds only one call.
        std::erase_if(gates_, [&](const GateOnCall& g) {
            const bool ours = g.method == call.method && g.call == call.number && g.moment == moment;
            if (ours) gates.push_back(g.gate);
            return ours;
        });
    }
    if (gates.empty()) return;
    // The delay moves into the reply that then returns. It therefore counts from when the last
    // gate opens, not from arrival.
    Reply afterGates = std::move(reply);
    reply = Reply();
    reply.then = [afterGates = std::move(afterGates)] { return afterGates; };
    // Through each gate in turn; a gate keeps only what follows it, so nothing holds itself.
    reply.gate = [gates = std::move(gates)](std::function<void()> open) {
        // Built from the last gate back. With gates A and B, open becomes
        // A.pass(B.pass(original)), so A is passed first.
        for (auto gate = gates.rbegin(); gate != gates.rend(); ++gate) {
            open = [gate = *gate, next = std::move(open)] { gate->pass(next); };
        }
        open();
    };
}

void AnswerPlan::end() {
    std::vector<GateOnCall> gates;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        gates = std::exchange(gates_, {});
    }
    // Released outside the lock, since release runs the held callback.
    for (const auto& g : gates) g.gate->release();
}

}  // namespace tracker::standin
