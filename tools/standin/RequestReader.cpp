/*
 * Parses HTTP/1.1 requests out of one growing buffer, which holds a request's head until it is
 * read and then its body. add() appends bytes and, until a head is held, calls readHead().
 * readHead() either waits for more bytes, refuses with a status that sticks for the rest of the
 * connection, or stores the parsed head and erases its bytes. Once the buffer holds bodySize
 * bytes, take() splits off the body, reports whether the client wants the connection closed, and
 * clears the head, so the next add() parses the following request from what remains.
 */
#include "standin/RequestReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/PercentDecoding.h"

namespace tracker::standin {

namespace {

constexpr std::size_t kMostHead = 64 * 1024;
constexpr std::size_t kMostBody = 8 * 1024 * 1024;

// Case-insensitive; the cast to unsigned char keeps tolower defined for bytes above 127.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether a comma-separated header value holds `token`, e.g. "close" in "TE, close".
bool holdsToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        if (sameWord(trimmed(value.substr(0, comma)), token)) return true;
        // With no comma left, find gives npos, substr takes the whole rest as the last piece, and
        // the loop then ends.
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    return false;
}

// The next line of `text` (without its CRLF), which is taken from it.
std::string_view nextLine(std::string_view& text) {
    // Without a CRLF the whole remainder is the line and text becomes empty, which ends the
    // caller's loop.
    const auto end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
    return line;
}

}  // namespace

RequestReader::Progress RequestReader::add(std::string_view bytes) {
    if (refusal_) return Progress::Refused;
    buffer_.append(bytes);
    if (!head_) {
        const Progress head = readHead();
        if (head != Progress::Complete) return head;
    }
    // A head without Content-Length has bodySize 0, so it is Complete at once; bytes past the body
    // stay buffered for the next request.
    return buffer_.size() >= head_->bodySize ? Progress::Complete : Progress::Partial;
}

bool RequestReader::takeContinueWish() {
    // True only between the head being read and the whole body arriving; clearing the flag keeps
    // "100 Continue" to at most one per request.
    if (!head_ || !head_->continueWished || buffer_.size() >= head_->bodySize) return false;
    head_->continueWished = false;
    return true;
}

ReceivedRequest RequestReader::take(bool& closeWanted) {
    ReceivedRequest request = std::move(head_->request);
    // The body takes the buffer; what follows it gets one of its own size, so that a large body's
    // room goes with it.
    std::string rest = buffer_.substr(head_->bodySize);
    request.body = std::move(buffer_);
    request.body.resize(head_->bodySize);
    buffer_ = std::move(rest);
    closeWanted = head_->closeWanted;
    // With no head held, the next add() parses a new head from the leftover bytes.
    head_.reset();
    return request;
}

RequestReader::Progress RequestReader::refuse(int status) {
    // Kept for good: every later add() returns Refused without buffering anything.
    refusal_ = status;
    return Progress::Refused;
}

RequestReader::Progress RequestReader::readHead() {
    // Empty lines before a request are allowed.
    const auto start = buffer_.find_first_not_of("\r\n");
    // A buffer of only CR and LF is dropped, so such lines never count toward the head limit.
    if (start == std::string::npos) {
        buffer_.clear();
        return Progress::Partial;
    }
    buffer_.erase(0, start);
    const auto end = buffer_.find("\r\n\r\n");
    // Checked while waiting too: 70000 bytes with no blank line yet are refused 431 at once rather
    // than buffered further.
    if (end == std::string::npos) return buffer_.size() > kMostHead ? refuse(431) : Progress::Partial;
    if (end > kMostHead) return refuse(431);

    // The view keeps the last header's CRLF but not the blank line, so every nextLine yields one
    // header and the loop ends when text is empty.
    std::string_view text(buffer_.data(), end + 2);
    const std::string_view requestLine = nextLine(text);
    const auto firstSpace = requestLine.find(' ');
    const auto lastSpace = requestLine.rfind(' ');
    // Method, target and version need two distinct spaces: "GET /" has one, firstSpace equals
    // lastSpace, and it gets 400.
    if (firstSpace == std::string_view::npos || firstSpace == 0 || lastSpace == firstSpace) return refuse(400);
    const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (!version.starts_with("HTTP/1.") || target.empty() || target.find(' ') != std::string_view::npos) {
        return refuse(400);
    }

    Head head;
    head.request.method = requestLine.substr(0, firstSpace);
    const auto mark = target.find('?');
    // Only the path is percent-decoded; the query is kept as sent.
    head.request.path = platform::percentDecoded(target.substr(0, mark));
    if (mark != std::string_view::npos) head.request.query = target.substr(mark + 1);
    bool keepAliveWanted = false;
    std::optional<std::size_t> length;
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        const auto colon = line.find(':');
        // A line that starts with a space or tab (a folded continuation) or lacks a name is
        // refused.
        if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t') {
            return refuse(400);
        }
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameWord(name, "Content-Length")) {
            std::size_t size = 0;
            const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            // A repeated Content-Length passes only when equal; a number too large for size_t gets
            // 413, other bad text 400.
            if (value.empty() || error != std::errc() || last != value.data() + value.size() ||
                (length && *length != size)) {
                return refuse(error == std::errc::result_out_of_range ? 413 : 400);
            }
            if (size > kMostBody) return refuse(413);
            length = size;
        } else if (sameWord(name, "Transfer-Encoding")) {
            return refuse(501);
        } else if (sameWord(name, "Connection")) {
            head.closeWanted = head.closeWanted || holdsToken(value, "close");
            keepAliveWanted = keepAliveWanted || holdsToken(value, "keep-alive");
        } else if (sameWord(name, "Expect")) {
            head.continueWished = sameWord(value, "100-continue");
        }
        head.request.headers.emplace_back(name, value);
    }
    // HTTP/1.0 closes unless it asked for keep-alive; HTTP/1.1 stays open unless it asked for
    // close.
    if (version == "HTTP/1.0" && !keepAliveWanted) head.closeWanted = true;
    head.bodySize = length.value_or(0);
    // Drops the head and its blank line, leaving the body at the buffer's front, where take()
    // expects it.
    buffer_.erase(0, end + 4);
    head_ = std::move(head);
    return Progress::Complete;
}

}  // namespace tracker::standin
