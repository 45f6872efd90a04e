#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Reads a file of the configuration folder without trusting it: only a regular file (a link to
// one counts) of at most `cap` bytes. A FIFO, a device or a folder is refused at once, never
// waited on or read.
class ConfigFile {
public:
    static constexpr std::size_t kSizeCap = 1024 * 1024;

    enum class Refusal { Missing, NotRegular, TooLarge, Unreadable };
    struct Content {
        std::string text;
        bool othersCanRead = false;   // group or other may read it
        bool othersCanWrite = false;  // group or other may write it
    };

    static std::variant<Content, Refusal> read(const std::filesystem::path& file, std::size_t cap = kSizeCap);
    // "is not a regular file", for a log line naming the file.
    static std::string_view describe(Refusal refusal);
};

}  // namespace platform
