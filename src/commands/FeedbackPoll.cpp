/*
 * Polls the service for a device's reply to a command, asking `selFeedback` once at start and then
 * on a repeating 6-second timer until a reply, a transport failure, a give-up or `stop`. Each
 * `start` bumps the generation in `poll_`, and every answer carries the generation it was asked
 * under, so answers from an earlier run, or arriving after `stop`, are dropped. `flag_` counts
 * answers across runs because `start` never resets it, so after a resend the counting goes on
 * toward the sixth answer. Outcomes go to the weak delegate.
 */
#include "commands/FeedbackPoll.h"

#include <chrono>

#include "platform/core/RunLoop.h"
#include "platform/ui/Banner.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "util/AppHelper.h"

namespace tracker {

namespace {

constexpr const char* kNotLocated = "GPS未定位命令延后执行";
constexpr const char* kAlreadyThere = "设备已经处于目标状态，无须重复下发指令";

}  // namespace

FeedbackPoll::~FeedbackPoll() {
    // Only a running poll owns the timer and the wait indicator, so a stopped poll leaves the HUD
    // alone.
    if (!timer_) return;
    timer_->invalidate();
    AppHelper::removeHUD();
}

void FeedbackPoll::start(const std::string& feedbackName, const std::string& sn) {
    lookup_ = {{"name", feedbackName}, {"sn", sn}};
    // `stop` must come before `change_` is taken, because `stop` clears `change_`.
    stop();
    // The command polled for stays the user's change while the poll runs: what its reply sends
    // belongs to it, and the program's end waits for it.
    change_ = ChangeLedger::current();
    // A new generation: answers to asks made before this `start` no longer match `poll_`.
    ++poll_;
    // The timer holds only a weak pointer, so a destroyed poll is never asked again.
    std::weak_ptr<FeedbackPoll> weak = weak_from_this();
    timer_ = platform::mainLoop().scheduleTimer(
        std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(kPeriodSeconds)), true, [weak] {
            if (auto poll = weak.lock()) poll->ask();
        });
    ask();
}

void FeedbackPoll::stop() {
    change_ = nullptr;
    if (!timer_) return;
    timer_->invalidate();
    timer_ = nullptr;
}

void FeedbackPoll::ask() {
    if (auto delegate = delegate_.lock()) delegate->feedbackAsked();
    const std::string& sn = lookup_["sn"];
    // Copied now so that the answer is matched against the run it was asked in, not the run
    // current when it arrives.
    const unsigned long long poll = poll_;
    std::weak_ptr<FeedbackPoll> weak = weak_from_this();
    ChangeLedger::within(change_, [&] {
        GpsApiClient::requestMethod(
            "selFeedback", {{"sn", sn}, {"cname", lookup_["name"]}, {"jm", GpsApiClient::jmWithFields({sn})}},
            [weak, poll](GpsEnvelope answer) {
                if (auto self = weak.lock()) self->answered(poll, answer);
            },
            [weak, poll](platform::net::Error) {
                if (auto self = weak.lock()) self->failed(poll);
            });
    });
}

void FeedbackPoll::failed(unsigned long long poll) {
    // Also drops failures that arrive after the poll was stopped, when `timer_` is null.
    if (poll != poll_ || !timer_) return;
    stop();
    if (auto delegate = delegate_.lock()) delegate->feedbackFailed();
}

void FeedbackPoll::answered(unsigned long long poll, const GpsEnvelope& answer) {
    if (poll != poll_ || !timer_) return;
    const auto delegate = delegate_.lock();
    // A missing result is treated as an empty string, which counts as a non-reply.
    const std::string result = answer.result().value_or("");
    if (result == "1") {
        AppHelper::removeHUD();
        stop();
        if (delegate) delegate->feedbackReplied();
    } else if (flag_ == 3) {
        AppHelper::removeHUD();
        stop();
        if (result == "4") {
            platform::ui::Banner::showInfo(kNotLocated);
        } else if (result == "3") {
            platform::ui::Banner::showInfo(kAlreadyThere);
        } else if (delegate) {
            delegate->feedbackResend();
        }
    } else if (flag_ == 6) {
        AppHelper::removeHUD();
        if (result == "0" || result == "2") platform::ui::Banner::showError("发送指令失败，请稍后再试，或检查终端是否正常");
        if (result == "3") platform::ui::Banner::showInfo(kAlreadyThere);
        if (result == "4") platform::ui::Banner::showInfo(kNotLocated);
        flag_ = 1;
        stop();
        // "3" and "4" say the device is there already or gets there once located.
        if (result != "3" && result != "4" && delegate) delegate->feedbackGaveUp();
    }
    // Counts every answer that reached here, including the reply "1". For example, after the third
    // answer the count is 4, and it stays there into the resend's run.
    ++flag_;
}

}  // namespace tracker
