#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tracker::shell {

// The keys typed at a terminal, read from its descriptor as they come and told apart whole: a
// character (all its UTF-8 bytes), a control key, or an escape sequence (an arrow's, a function
// key's, an Alt key's), so that no part of one is taken for another. Bytes that make no character
// (one cut short by the next key, say) are dropped.
class TypedKeys {
public:
    // Its bytes last until the next read().
    struct Key {
        enum class Kind { Text, Control, Sequence };
        Kind kind;
        std::string_view bytes;
    };

    explicit TypedKeys(int fd) : fd_(fd) {}

    // Reads what the terminal has, waiting for nothing: how many bytes; none once the input has
    // ended.
    std::optional<std::size_t> read();
    // The next key read whole, left to be taken; none while the rest of one has yet to come.
    std::optional<Key> peek() const;
    bool hasKey() const { return peek().has_value(); }
    // The next key read whole, taken.
    std::optional<Key> next();

private:
    // The length of the key that starts at `at` in bytes_, its kind none when it is to be dropped;
    // zero while the key is still incomplete.
    std::size_t keyAt(std::size_t at, std::optional<Key::Kind>& kind) const;

    int fd_;
    std::string bytes_;
    // How much of bytes_ was taken as keys.
    std::size_t taken_ = 0;
};

}  // namespace tracker::shell
