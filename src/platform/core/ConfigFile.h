#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <variant>

namespace platform {

// Reads a file from outside the program without trusting it: only a regular file (a link to
// one counts) of at most `cap` bytes. A FIFO, a device or a folder is refused at once, never
// waited on or read. Every file the program reads goes through here.
class ConfigFile {
public:
    static constexpr std::size_t kSizeCap = 1024 * 1024;

    enum class Refusal {
        Missing,
        NotRegular,
        TooLarge,
        Unreadable,
        // Only from readWithin:
        OutsideFolder,
        // Only from readTrusted:
        OwnedByOther,
        WritableByOthers,
        FolderOwnedByOther,
        FolderWritableByOthers,
    };
    struct Content {
        std::string text;
        bool othersCanRead = false;  // group or other may read it
    };

    static std::variant<Content, Refusal> read(const std::filesystem::path& file, std::size_t cap = kSizeCap);
    // For a file that steers the program (settings, keys, keychain): read only when it and its
    // folder belong to the user or root and no one else may write them, as ssh asks of its files.
    static std::variant<Content, Refusal> readTrusted(const std::filesystem::path& file, std::size_t cap = kSizeCap,
                                                      uid_t user = ::geteuid());
    // As read, for a file that must lie inside the open folder (see FolderWalk): a name a link
    // leads out of it is refused.
    static std::variant<Content, Refusal> readWithin(int folder, const std::filesystem::path& name,
                                                     std::size_t cap = kSizeCap);
    // Why a file that could not be looked at or opened, with this errno, is not read: Missing or
    // Unreadable.
    static Refusal openRefusal(int error);
    // Why a file of these stat results, in a folder of these, is not to be trusted by the user.
    static std::optional<Refusal> distrust(const struct stat& file, const struct stat& folder, uid_t user);
    // Why a file or folder of these stat results is not the user's own: OwnedByOther or
    // WritableByOthers.
    static std::optional<Refusal> distrustOwner(const struct stat& st, uid_t user);

    // "is not a regular file", for a log line naming the file.
    static std::string_view describe(Refusal refusal);
    // The warning for a file holding a secret that others may read.
    static std::string readableSecretWarning(const std::filesystem::path& file);
};

}  // namespace platform
