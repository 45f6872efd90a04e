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

std::shared_ptr<AnswerGate> AnswerPlan::holdNext(const std::string& method, Moment moment) {
    auto gate = std::make_shared<AnswerGate>();
    std::lock_guard lock(mutex_);
    if (ended_) {
        gate->release();
    } else {
        gates_.push_back({method, calls_[method] + 1, moment, gate});
    }
    return gate;
}

AnswerPlan::Call AnswerPlan::arrive(const std::string& method) {
    Call call;
    call.method = method;
    std::string note;
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(mutex_);
        call.number = ++calls_[method];
        for (const auto& rule : rules_) {
            if (!rule.matches(method, call.number)) continue;
            if (rule.action == AnswerRule::Action::Answer) call.code = rule.code;
            if (rule.action == AnswerRule::Action::Drop) call.drop = true;
            note += (note.empty() ? "" : ", ") + rule.description();
        }
        report = report_;
    }
    if (report && !note.empty()) report(method + " call " + std::to_string(call.number) + ": " + note);
    holdBack(call, Moment::BeforeHandling);
    return call;
}

void AnswerPlan::leave(const Call& call) { holdBack(call, Moment::AfterHandling); }

void AnswerPlan::holdBack(const Call& call, Moment moment) {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds wait{0};
    if (jitter_ && moment == Moment::BeforeHandling) wait = jitter_->wait(call.method, call.number);
    for (const auto& rule : rules_) {
        if (rule.action == AnswerRule::Action::Wait && rule.moment == moment && rule.matches(call.method, call.number)) {
            wait += rule.wait;
        }
    }
    std::vector<std::shared_ptr<AnswerGate>> gates;
    for (const auto& g : gates_) {
        if (g.method == call.method && g.call == call.number && g.moment == moment) gates.push_back(g.gate);
    }
    ending_.wait_for(lock, wait, [this] { return ended_; });
    lock.unlock();
    // A gate stays listed while its call waits at it, so that end() opens it.
    for (const auto& gate : gates) gate->pass();
    if (gates.empty()) return;
    lock.lock();
    std::erase_if(gates_, [&](const GateOnCall& g) { return std::find(gates.begin(), gates.end(), g.gate) != gates.end(); });
}

void AnswerPlan::end() {
    std::vector<GateOnCall> gates;
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        gates = gates_;
    }
    ending_.notify_all();
    for (const auto& g : gates) g.gate->release();
}

}  // namespace tracker::standin
