/*
 * Buffers bytes from a terminal descriptor and splits them into whole keys: read() appends what
 * poll finds ready, peek() scans from taken_ past dropped bytes, and next() moves taken_ past the
 * key found. keyAt returns zero while more bytes are needed, so a partial key waits for the next
 * read.
 */
#include "shell/TypedKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace tracker::shell {

namespace {

constexpr unsigned char kEscape = 0x1b;
// No terminal sends a longer escape sequence for a key; a longer one is dropped as broken.
constexpr std::size_t kMostSequenceBytes = 32;

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of a character by its first, zero for a byte no character starts with.
std::size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::optional<std::size_t> TypedKeys::read() {
    pollfd watched{fd_, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&watched, 1, 0)) < 0 && errno == EINTR) {
    }
    if (ready == 0) return 0;
    if (ready < 0) return std::nullopt;
    char chunk[16 * 1024];
    ssize_t got = 0;
    do {
        got = ::read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return std::nullopt;
    // Taken bytes go only here, since the views peek and next returned point into bytes_ until the
    // next read.
    bytes_.erase(0, taken_);
    taken_ = 0;
    bytes_.append(chunk, static_cast<std::size_t>(got));
    return static_cast<std::size_t>(got);
}

std::optional<TypedKeys::Key> TypedKeys::peek() const {
    for (std::size_t at = taken_; at < bytes_.size();) {
        std::optional<Key::Kind> kind;
        const std::size_t length = keyAt(at, kind);
        // An incomplete key stops the scan; nothing after it is looked at until more bytes come.
        if (length == 0) return std::nullopt;
        if (kind) return Key{*kind, std::string_view(bytes_).substr(at, length)};
        at += length;
    }
    return std::nullopt;
}

std::optional<TypedKeys::Key> TypedKeys::next() {
    auto key = peek();
    if (key) taken_ = static_cast<std::size_t>(key->bytes.data() - bytes_.data()) + key->bytes.size();
    return key;
}

std::size_t TypedKeys::keyAt(std::size_t at, std::optional<Key::Kind>& kind) const {
    const std::string_view rest = std::string_view(bytes_).substr(at);
    const auto byte = [&rest](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    if (byte(0) == kEscape) {
        if (rest.size() < 2) return 0;
        const unsigned char second = byte(1);
        // ESC alone before a byte that starts no sequence (a character, a control key).
        if (second < 0x20 || second > 0x7e) {
            kind = Key::Kind::Control;
            return 1;
        }
        kind = Key::Kind::Sequence;
        // ESC O takes exactly one more byte, as an SS3 arrow key does.
        if (second == 'O') return rest.size() < 3 ? 0 : 3;
        if (second != '[') return 2;
        // Parameters and intermediates, then a final byte.
        for (std::size_t i = 2; i < rest.size(); ++i) {
            // A byte outside 0x20 to 0x7E, or reaching 32 bytes, drops the sequence up to it: ESC
            // [ 1 then a newline drops three bytes and leaves the newline as a key.
            if (i == kMostSequenceBytes || byte(i) < 0x20 || byte(i) > 0x7e) {
                kind.reset();
                return i;
            }
            if (byte(i) >= 0x40) return i + 1;
        }
        return 0;
    }
    const std::size_t length = characterLength(byte(0));
    // A stray continuation byte or invalid lead byte is dropped alone.
    if (length == 0) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (i == rest.size()) return 0;
        // A character cut short drops only its bytes so far; the byte that broke it starts the
        // next key.
        if (!continuation(byte(i))) return i;
    }
    kind = length == 1 && (byte(0) < 0x20 || byte(0) == 0x7f) ? Key::Kind::Control : Key::Kind::Text;
    return length;
}

}  // namespace tracker::shell
