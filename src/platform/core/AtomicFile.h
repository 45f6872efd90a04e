#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Replaces a file's content all at once: the new bytes go to a temporary file beside it, which
// is flushed to disk and then renamed over the file. A crash at any point leaves either the old
// content or the new, never a mix. The temporary file has a name of its own ("NAME.XXXXXX.tmp"),
// so programs writing the same file at once do not meet there.
class AtomicFile {
public:
    static constexpr std::string_view kTemporarySuffix = ".tmp";

    // The last step, moving the finished temporary file into place. Tests replace it to play a
    // crash just before the rename.
    using Commit = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

    AtomicFile();
    explicit AtomicFile(Commit commit);

    // Writes the content with the given permission bits (missing folders are made owner-only).
    // Returns false, leaving the old file as it was, when any step fails.
    bool write(const std::filesystem::path& file, const std::string& content, mode_t mode) const;

    // The temporary files beside the file of writes of it, or of a file named after it
    // ("NAME.broken"), under way or cut short by a kill.
    static std::vector<std::filesystem::path> temporariesBeside(const std::filesystem::path& file);

    // Makes the missing folders of the path, owner-only; false when one cannot be made.
    static bool makeFolders(const std::filesystem::path& dir);

private:
    // What mkstemp makes unique in a temporary file's name.
    static constexpr std::string_view kUniquePart = "XXXXXX";

    Commit commit_;
};

}  // namespace platform
