#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace platform {

// Replaces a file's content all at once: the new bytes go to a temporary file beside it, which
// is flushed to disk and then renamed over the file. A crash at any point leaves either the old
// content or the new, never a mix.
class AtomicFile {
public:
    // The last step, moving the finished temporary file into place. Tests replace it to play a
    // crash just before the rename.
    using Commit = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

    AtomicFile();
    explicit AtomicFile(Commit commit);

    // Writes the content with the given permission bits (missing folders are made owner-only).
    // Returns false, leaving the old file as it was, when any step fails.
    bool write(const std::filesystem::path& file, const std::string& content, mode_t mode) const;

private:
    Commit commit_;
};

}  // namespace platform
