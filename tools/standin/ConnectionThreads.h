#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace tracker::standin {

// The server's task queue, one task a connection: a pool that grows whenever a connection waits
// and no thread is free, so that a held answer or a client that sends nothing never keeps
// another connection waiting. A thread of its own starts the new threads, so that accepting
// connections never waits for one to start.
class ConnectionThreads : public httplib::TaskQueue {
public:
    ConnectionThreads();
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> task) override;
    // Runs the tasks waiting, lets the running ones end, then joins every thread.
    void shutdown() override;

private:
    void work();
    void grow();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::size_t free_ = 0;  // threads waiting for a task, or starting to
    bool shuttingDown_ = false;
    std::vector<std::thread> workers_;
    std::thread starter_;
};

}  // namespace tracker::standin
