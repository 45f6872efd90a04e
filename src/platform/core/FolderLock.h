#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>

#include "platform/core/Clock.h"

namespace platform {

// An exclusive lock on a folder among all programs using it (flock on the folder's ".lock"
// file), held for the object's life, so that a read-modify-write of the files there is not
// interleaved with another's. Within the program one thread holds it at a time, and a lock
// taken while the same thread already holds it is the same lock. A lock another program holds
// is waited for kPatience at most: a holder stopped or stuck must not stop this program. Once
// such a wait has been in vain, the locks of that folder taken within kBusySpell after it are
// tried once and not waited for, so that the writes that follow (a login makes several) do not
// each stop the program again; the first lock that found it busy logs it, the rest do not.
class FolderLock {
public:
    static constexpr Duration kPatience = std::chrono::seconds(3);
    static constexpr Duration kBusySpell = std::chrono::seconds(5);
    // How often the lock is tried again meanwhile.
    static constexpr Duration kRetry = std::chrono::milliseconds(50);

    // What the wait goes by: `pause` lets a retry's time pass, and ends the wait early by
    // answering false (the program is ending). Real time, going on to the end, unless installed;
    // installing no clock puts that back. Either way the folders found busy are forgotten.
    static void installWait(std::shared_ptr<const Clock> clock, std::function<bool(Duration)> pause);

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when the folder is missing or its lock file cannot be made or locked.
    bool held() const { return folder_.has_value(); }
    // Not held because another program held the lock through the wait.
    bool busy() const { return busy_; }

private:
    std::optional<std::pair<dev_t, ino_t>> folder_;
    bool busy_ = false;
};

}  // namespace platform
