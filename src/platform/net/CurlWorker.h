#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/CurlTransfer.h"

namespace platform::net {

// One thread driving every transfer of a transport through a libcurl multi handle. Each
// transfer ends with exactly one finish(): its outcome, a time-out, or Cancelled.
class CurlWorker {
public:
    CurlWorker();
    // Joins the thread; transfers still running finish as Cancelled on the destroying thread.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread.
    void add(std::shared_ptr<CurlTransfer> transfer);
    void cancel(std::shared_ptr<CurlTransfer> transfer);

private:
    void run();
    bool takeCommands();
    void finishDone();
    void finishIdle();
    int waitMilliseconds() const;
    void remove(const std::shared_ptr<CurlTransfer>& transfer, Outcome outcome);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::shared_ptr<CurlTransfer>> toAdd_;
    std::vector<std::shared_ptr<CurlTransfer>> toCancel_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<CurlTransfer>> running_;  // worker thread only
    std::thread thread_;
};

}  // namespace platform::net
