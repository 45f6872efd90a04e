#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/Http.h"

namespace platform::net {

struct TransferSetup {
    std::string url;
    std::string method = "GET";
    Headers headers;
    std::string body;
    bool followRedirects = false;
    Duration connectTimeout = std::chrono::seconds(30);
    Duration inactivityTimeout = std::chrono::seconds(60);
    Duration deadline = std::chrono::seconds(120);  // for the whole request, connecting included
    std::size_t answerLimit = 32 * 1024 * 1024;      // bytes of headers and body
    bool answersXml = true;                           // an answer of another kind fails the request
};

// One libcurl easy handle and what it gathers. Created on any thread; from add() on, the
// worker owns it until it calls finish().
class CurlTransfer {
public:
    using Done = std::function<void(Outcome)>;
    using WallClock = std::chrono::steady_clock;

    CurlTransfer(TransferSetup setup, Done done);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Builds the easy handle; an error when the setup cannot go on the wire.
    std::optional<Error> prepare();
    CURL* handle() const { return easy_; }

    // The moment at which the transfer has been idle for too long. Measured on the real
    // monotonic clock, whatever clock the run loop has.
    WallClock::time_point inactivityDeadline() const;
    Outcome outcome(CURLcode result);
    // Runs the completion at most once. A request that fails (not one cancelled) leaves one log
    // line: its method, host and path, and why.
    void finish(Outcome outcome);
    bool finished() const { return !done_; }

private:
    // Why a callback stopped the transfer. The callbacks are called from C: nothing may be
    // thrown out of them, so what went wrong waits here for outcome().
    enum class Stop { None, TooLarge, OutOfMemory };

    static size_t onBody(char* data, size_t size, size_t count, void* self) noexcept;
    static size_t onHeader(char* data, size_t size, size_t count, void* self) noexcept;
    static int onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow) noexcept;
    std::optional<Error> buildHeaderList();
    // Why the request failed, as the log says it; none for an answer taken and for a cancel.
    std::optional<std::string> failure(const Outcome& outcome) const;
    // False, stopping the transfer, when `bytes` more would take the answer past its limit.
    bool admit(size_t bytes) noexcept;

    TransferSetup setup_;
    Done done_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    Response response_;
    curl_off_t bytesMoved_ = 0;
    size_t answerBytes_ = 0;
    Stop stop_ = Stop::None;
    WallClock::time_point lastActivity_ = WallClock::now();
};

}  // namespace platform::net
