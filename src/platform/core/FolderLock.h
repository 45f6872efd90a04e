#pragma once

#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <utility>

namespace platform {

// An exclusive lock on a folder among all programs using it (flock on the folder's ".lock"
// file), held for the object's life, so that a read-modify-write of the files there is not
// interleaved with another's. Within the program one thread holds it at a time, and a lock
// taken while the same thread already holds it is the same lock.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when the folder is missing or its lock file cannot be made or locked.
    bool held() const { return folder_.has_value(); }

private:
    std::optional<std::pair<dev_t, ino_t>> folder_;
};

}  // namespace platform
