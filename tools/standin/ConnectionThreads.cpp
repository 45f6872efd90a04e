/*
 * A growing thread pool serves the HTTP server. enqueue queues a task and wakes both the starter
 * thread and the workers on one condition variable. The starter runs grow, adding a worker
 * whenever queued tasks outnumber free threads, and each worker runs work, taking tasks until
 * shutdown finds the queue empty.
 */
#include "standin/ConnectionThreads.h"

#include <utility>

namespace tracker::standin {

ConnectionThreads::ConnectionThreads() : starter_([this] { grow(); }) {}

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

void ConnectionThreads::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_) return;
        shuttingDown_ = true;
    }
    changed_.notify_all();
    // The starter is joined first so that workers_ no longer grows while it is walked.
    starter_.join();
    // The starter has ended: no thread is added any more.
    for (auto& worker : workers_) worker.join();
}

void ConnectionThreads::grow() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return shuttingDown_ || tasks_.size() > free_; });
        if (shuttingDown_) return;
        // The new thread counts as free before it starts, so the same waiting task does not start
        // a second thread. With one free thread and two tasks queued, 2 > 1 starts one thread,
        // then 2 > 2 waits.
        ++free_;
        lock.unlock();
        std::thread worker([this] { work(); });
        lock.lock();
        workers_.push_back(std::move(worker));
    }
}

void ConnectionThreads::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return shuttingDown_ || !tasks_.empty(); });
        // On shutdown a worker returns only once the queue is empty, so tasks already queued still
        // run.
        if (tasks_.empty()) return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        --free_;
        lock.unlock();
        task();
        lock.lock();
        ++free_;
    }
}

}  // namespace tracker::standin
