#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "service/ledger/Change.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

// What a command screen does with the outcomes of the poll.
class FeedbackPollDelegate {
public:
    virtual ~FeedbackPollDelegate() = default;
    // Each ask goes out.
    virtual void feedbackAsked() = 0;
    // The device replied: the command is carried out.
    virtual void feedbackReplied() = 0;
    // Three answers without the reply: the command goes out once more.
    virtual void feedbackResend() = 0;
    // An ask failed in transport; the poll has ended.
    virtual void feedbackFailed() = 0;
    // Six answers without the reply: the poll has ended with the command not carried out.
    virtual void feedbackGaveUp() = 0;
};

// The poll for a device's reply to a command the service accepted: asks `selFeedback` at once and
// every 6 seconds, counts the answers in `flag`, resends once after the third and gives up after
// the sixth. The wait indicator stays up while it runs.
class FeedbackPoll : public std::enable_shared_from_this<FeedbackPoll> {
public:
    static constexpr double kPeriodSeconds = 6.0;

    void setDelegate(std::weak_ptr<FeedbackPollDelegate> delegate) { delegate_ = std::move(delegate); }
    // A poll still running takes its indicator with it.
    ~FeedbackPoll();

    void start(const std::string& feedbackName, const std::string& sn);
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

    // The answer counter; each user action starts it again at 1.
    int flag() const { return flag_; }
    void countFromOne() { flag_ = 1; }
    const std::map<std::string, std::string>& lookup() const { return lookup_; }

private:
    void ask();
    void answered(unsigned long long poll, const GpsEnvelope& answer);
    void failed(unsigned long long poll);

    std::weak_ptr<FeedbackPollDelegate> delegate_;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<Change> change_;
    std::map<std::string, std::string> lookup_;
    int flag_ = 1;
    // Which poll is running; an answer to an ask of an earlier poll is ignored.
    unsigned long long poll_ = 0;
};

}  // namespace tracker
