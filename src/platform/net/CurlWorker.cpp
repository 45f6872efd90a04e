/*
 * Runs a libcurl multi handle on its own thread. Other threads only queue adds and cancels under
 * the mutex and wake the poll; each pass of the thread takes those queues, lets libcurl move data,
 * finishes transfers libcurl reports done, times out idle ones, then polls until libcurl's timer,
 * the nearest inactivity deadline or one second, whichever comes first. Once the destructor has
 * joined the thread, it finishes whatever is left as Cancelled.
 */
#include "platform/net/CurlWorker.h"

#include <algorithm>
#include <chrono>

namespace platform::net {

namespace {

Error cancelled() { return Error{FailureKind::Cancelled, "cancelled", 0}; }

}  // namespace

// Global libcurl setup runs once per process, and the multi handle exists before the thread that
// uses it starts.
CurlWorker::CurlWorker() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();

    // Finishing may drop the last hold on a request, whose destructor cancels: nothing is
    // listed any more by then.
    auto left = std::move(running_);
    running_.clear();
    for (const auto& transfer : left) curl_multi_remove_handle(multi_, transfer->handle());
    {
        std::lock_guard lock(mutex_);
        for (auto& transfer : toAdd_) left.push_back(std::move(transfer));
        toAdd_.clear();
        toCancel_.clear();
    }
    for (const auto& transfer : left) transfer->finish(cancelled());
    left.clear();
    curl_multi_cleanup(multi_);
}

void CurlWorker::add(std::shared_ptr<CurlTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            toAdd_.push_back(std::move(transfer));
        }
    }
    // Moving the transfer into the queue empties the local, so it is still set only when the
    // worker is stopping; it then finishes as Cancelled right here, on the caller's thread.
    if (transfer) {
        transfer->finish(cancelled());
        return;
    }
    curl_multi_wakeup(multi_);
}

void CurlWorker::cancel(std::shared_ptr<CurlTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        toCancel_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
}

bool CurlWorker::takeCommands() {
    std::vector<std::shared_ptr<CurlTransfer>> adds;
    std::vector<std::shared_ptr<CurlTransfer>> cancels;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        adds.swap(toAdd_);
        cancels.swap(toCancel_);
    }
    // Adds are handled before cancels, so a cancel queued in the same batch as its add finds the
    // transfer in running_ and removes it.
    for (auto& transfer : adds) {
        if (transfer->finished()) continue;  // cancelled before it was added
        if (auto error = transfer->prepare()) {
            transfer->finish(*error);
            continue;
        }
        curl_multi_add_handle(multi_, transfer->handle());
        running_.push_back(std::move(transfer));
    }
    for (const auto& transfer : cancels) {
        if (std::find(running_.begin(), running_.end(), transfer) != running_.end()) {
            remove(transfer, cancelled());
        } else {
            transfer->finish(cancelled());  // not added yet, or already finished
        }
    }
    return true;
}

void CurlWorker::remove(const std::shared_ptr<CurlTransfer>& transfer, Outcome outcome) {
    curl_multi_remove_handle(multi_, transfer->handle());
    // The reference may point into running_ itself; the copy keeps the transfer alive through
    // erase and finish.
    auto keep = transfer;
    std::erase(running_, transfer);
    keep->finish(std::move(outcome));
}

void CurlWorker::finishDone() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [&](const auto& t) { return t->handle() == message->easy_handle; });
        // A transfer already removed by a cancel or an idle time-out is no longer listed, and its
        // message is skipped.
        if (it == running_.end()) continue;
        auto transfer = *it;
        remove(transfer, transfer->outcome(message->data.result));
    }
}

void CurlWorker::finishIdle() {
    const auto now = CurlTransfer::WallClock::now();
    std::vector<std::shared_ptr<CurlTransfer>> idle;
    // Collected first because remove() erases from running_, which would invalidate this loop.
    for (const auto& transfer : running_) {
        if (transfer->inactivityDeadline() <= now) idle.push_back(transfer);
    }
    for (const auto& transfer : idle) remove(transfer, Error{FailureKind::TimedOut, "no data moved in time", 0});
}

int CurlWorker::waitMilliseconds() const {
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    // Example: libcurl asks for 5000 ms, capped to 1000, and one transfer falls idle in 250.4 ms,
    // so the wait becomes 251; an overdue transfer gives 0.
    long wait = curlWait < 0 ? 1000 : std::min(curlWait, 1000L);
    const auto now = CurlTransfer::WallClock::now();
    for (const auto& transfer : running_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer->inactivityDeadline() - now).count();
        wait = std::min<long>(wait, std::max<long>(left, 0));
    }
    return static_cast<int>(wait);
}

void CurlWorker::run() {
    while (takeCommands()) {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        finishDone();
        finishIdle();
        // curl_multi_wakeup from add, cancel or the destructor cuts this wait short.
        curl_multi_poll(multi_, nullptr, 0, waitMilliseconds(), nullptr);
    }
}

}  // namespace platform::net
