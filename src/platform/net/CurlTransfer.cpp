/*
 * Wraps one libcurl easy transfer. prepare() turns a TransferSetup into an easy handle with a
 * fixed header list, limits and callbacks; the worker drives it; outcome() turns libcurl's result
 * and what the callbacks gathered into a Response or an Error. The body and header callbacks
 * charge each byte against one answer limit and refresh the activity time, as the progress
 * callback does whenever byte counts change, and the worker reads inactivityDeadline() for its own
 * idle time-out. A callback that must stop records a Stop and returns short so libcurl aborts.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace platform::net {

namespace {

// libcurl takes whole milliseconds as a long, and reads zero as no limit or its default; the value
// is kept between 1 ms and one day, so zero becomes 1 and two days become 86,400,000.
long milliseconds(Duration d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return static_cast<long>(std::clamp<decltype(ms)>(ms, 1, 24L * 3600 * 1000));
}

bool validHeaderName(const std::string& name) {
    return !name.empty() && name.find_first_of(":\r\n \t", 0) == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool validHeaderValue(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos;
}

bool sameName(const std::string& a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Codes not listed, including the write error that a callback's short return causes, become Other;
// outcome() checks the recorded Stop first for that reason.
FailureKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return FailureKind::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return FailureKind::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
            return FailureKind::TooLarge;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return FailureKind::ConnectionClosed;
        default:
            return FailureKind::Other;
    }
}

// The request as the log names it: its method, host and path, and the SOAP method it calls;
// never its query (digests, signed parameters) nor the user and password a URL may carry.
std::string logged(const TransferSetup& setup) {
    std::string_view url = setup.url;
    url = url.substr(0, url.find_first_of("?#"));
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    if (const auto user = url.find('@'); user != std::string_view::npos && user < url.find('/')) {
        url.remove_prefix(user + 1);
    }
    std::string named = setup.method + " " + std::string(url);
    if (const auto action = headerValue(setup.headers, "SOAPAction")) named += " " + *action;
    return named;
}

bool looksLikeXml(std::string_view body) {
    // A UTF-8 byte order mark is skipped, then leading whitespace; an empty or blank body does not
    // count as XML.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const auto first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body[first] == '<';
}

}  // namespace

CurlTransfer::CurlTransfer(TransferSetup setup, Done done) : setup_(std::move(setup)), done_(std::move(done)) {}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

// Every header is validated before the transfer is added; the first bad name or value fails the
// whole transfer, and the partly built list is freed by the destructor.
std::optional<Error> CurlTransfer::buildHeaderList() {
    bool hasContentType = false;
    for (const auto& [name, value] : setup_.headers) {
        if (!validHeaderName(name) || !validHeaderValue(value)) return Error{FailureKind::Other, "invalid header", 0};
        // libcurl writes the length of the body itself, so it always matches what is sent.
        if (sameName(name, "Content-Length")) continue;
        hasContentType = hasContentType || sameName(name, "Content-Type");
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    // Empty "Expect:" and "Content-Type:" lines remove headers libcurl would add itself: Expect:
    // 100-continue on larger bodies, and its form-encoding type on a POST whose caller named no
    // type.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    if (!hasContentType) headerList_ = curl_slist_append(headerList_, "Content-Type:");
    return std::nullopt;
}

// libcurl uses the body and the header list by pointer rather than copying them, which is why both
// are members living exactly as long as the transfer.
std::optional<Error> CurlTransfer::prepare() {
    easy_ = curl_easy_init();
    if (!easy_) return Error{FailureKind::Other, "no transfer handle", 0};
    if (auto error = buildHeaderList()) return error;

    curl_easy_setopt(easy_, CURLOPT_URL, setup_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // A request goes out once. libcurl sends it again, unasked, when a reused connection closes
    // before any answer, and the service may have acted on it already (its commands are GETs).
    // A connection that serves one request leaves nothing to reuse.
    curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(setup_.connectTimeout));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, milliseconds(setup_.deadline));
    // An announced length past the limit fails before any of the body comes.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(setup_.answerLimit));
    // Redirect hops are capped at five and may only lead to http or https, so a Location header
    // cannot switch the transfer to another scheme.
    if (setup_.followRedirects) {
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    // Any method but GET and HEAD is sent by name, with the body attached when the method is POST
    // or the body is not empty: a DELETE without body sends none, a POST without body sends an
    // empty one.
    if (setup_.method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else if (setup_.method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else {
        if (setup_.method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, setup_.method.c_str());
        if (setup_.method == "POST" || !setup_.body.empty()) {
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup_.body.size()));
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, setup_.body.data());
        }
    }

    // Each callback gets this transfer as its user pointer, so the object must stay alive while
    // its handle sits in the multi handle; the worker's shared_ptr in running_ ensures that.
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    lastActivity_ = WallClock::now();
    return std::nullopt;
}

// answerBytes_ never exceeds answerLimit, so the subtraction cannot wrap: with a limit of 1000 and
// 900 admitted, 150 more bytes exceed the 100 left and stop the transfer, while exactly 100 fit.
bool CurlTransfer::admit(size_t bytes) noexcept {
    lastActivity_ = WallClock::now();
    if (bytes > setup_.answerLimit - answerBytes_) {
        stop_ = Stop::TooLarge;
        return false;
    }
    answerBytes_ += bytes;
    return true;
}

// Returning fewer bytes than given makes libcurl end the transfer with a write error.
size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) noexcept {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (!transfer->admit(bytes)) return 0;
    try {
        transfer->response_.body.append(data, bytes);
    } catch (...) {
        transfer->stop_ = Stop::OutOfMemory;
        return 0;
    }
    return bytes;
}

// libcurl passes one header line at a time, line break included. A status line resets the list;
// other lines split at their first colon, so "Content-Type:  text/xml " gives name Content-Type
// and value text/xml; the blank closing line holds no colon and is skipped.
size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) noexcept {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (!transfer->admit(bytes)) return 0;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    try {
        if (line.starts_with("HTTP/")) {
            // A new answer (after a redirect or an interim one): only the last one's headers count.
            transfer->response_.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
            transfer->response_.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
    } catch (...) {
        transfer->stop_ = Stop::OutOfMemory;
        return 0;
    }
    return bytes;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow) noexcept {
    auto* transfer = static_cast<CurlTransfer*>(self);
    // The progress callback fires even while nothing moves; only a change in the summed byte
    // counts refreshes the activity time, and returning 0 lets the transfer go on.
    if (downNow + upNow != transfer->bytesMoved_) {
        transfer->bytesMoved_ = downNow + upNow;
        transfer->lastActivity_ = WallClock::now();
    }
    return 0;
}

CurlTransfer::WallClock::time_point CurlTransfer::inactivityDeadline() const {
    return lastActivity_ + std::chrono::duration_cast<WallClock::duration>(setup_.inactivityTimeout);
}

Outcome CurlTransfer::outcome(CURLcode result) {
    long status = 0;
    // The status is read before any failure branch, so an Error still carries it when a status
    // line arrived; otherwise it stays 0.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A stop recorded by a callback wins over libcurl's code, which for a short write only says
    // the write failed.
    switch (stop_) {
        case Stop::TooLarge:
            return Error{FailureKind::TooLarge, "answer over " + std::to_string(setup_.answerLimit) + " bytes", status};
        case Stop::OutOfMemory:
            return Error{FailureKind::Other, "out of memory", status};
        case Stop::None:
            break;
    }
    if (result != CURLE_OK) {
        // "Connection refused" says more than libcurl's "Couldn't connect to server".
        long osError = 0;
        curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
        const auto kind = kindOf(result);
        if (kind == FailureKind::ConnectFailed && osError != 0) {
            return Error{kind, std::generic_category().message(static_cast<int>(osError)), status};
        }
        return Error{kind, curl_easy_strerror(result), status};
    }
    // Moving response_ out leaves it empty, so the body is handed over once; type and charset come
    // from the last answer's Content-Type, or are emptied when it has none.
    Response response = std::move(response_);
    response.status = status;
    setContentType(response, headerValue(response.headers, "Content-Type").value_or(""));
    return response;
}

void CurlTransfer::finish(Outcome outcome) {
    // Swapping the completion for null makes a second finish() do nothing and makes finished()
    // true, which the worker uses to skip transfers already ended.
    auto done = std::exchange(done_, nullptr);
    if (!done) return;
    if (auto why = failure(outcome)) log(logged(setup_) + " failed: " + *why);
    done(std::move(outcome));
}

std::optional<std::string> CurlTransfer::failure(const Outcome& outcome) const {
    if (const auto* error = std::get_if<Error>(&outcome)) {
        if (error->kind == FailureKind::Cancelled) return std::nullopt;
        return error->message;
    }
    const auto& response = std::get<Response>(outcome);
    // A status outside 200-299 or a non-XML answer where XML is expected is still delivered as a
    // Response; these checks only decide the log line, such as "POST host/svc failed: HTTP status
    // 500".
    if (response.status < 200 || response.status > 299) return "HTTP status " + std::to_string(response.status);
    if (setup_.answersXml && !looksLikeXml(response.body)) return std::string("the answer is no XML");
    return std::nullopt;
}

}  // namespace platform::net
