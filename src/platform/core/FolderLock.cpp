#include "platform/core/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

using FolderKey = std::pair<dev_t, ino_t>;

struct Held {
    int fd = -1;
    int depth = 0;
};

// One thread at a time in the program; a thread may take the lock again while it holds it. The
// flock is per open file, so a second open in this program would wait on the first forever:
// nested locks of one folder share the first's file instead.
std::recursive_mutex& inProgram() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<FolderKey, Held>& heldFolders() {
    static std::map<FolderKey, Held> held;
    return held;
}

// When each folder was last found busy after a wait, on the wait's clock.
std::map<FolderKey, TimePoint>& foundBusy() {
    static std::map<FolderKey, TimePoint> found;
    return found;
}

struct Wait {
    std::shared_ptr<const Clock> clock;
    std::function<bool(Duration)> pause;
};

Wait realTime() {
    return {std::make_shared<SteadyClock>(), [](Duration step) {
                std::this_thread::sleep_for(step);
                return true;
            }};
}

Wait& installedWait() {
    static Wait wait = realTime();
    return wait;
}

enum class Taken { Yes, Busy, Failed };

// Tried again while another program holds it, for `patience` at most and as long as the
// installed wait lets.
Taken lockWithin(int fd, Duration patience) {
    const auto& wait = installedWait();
    const auto until = wait.clock->now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::Yes;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Taken::Failed;
        if (wait.clock->now() >= until || !wait.pause(FolderLock::kRetry)) return Taken::Busy;
    }
}

// No wait for a folder found busy a short while ago; the first finding of a spell is logged.
Taken lockOrRecall(int fd, const std::filesystem::path& folder, FolderKey key) {
    const auto now = installedWait().clock->now();
    auto& found = foundBusy();
    const auto last = found.find(key);
    if (last != found.end() && now - last->second < FolderLock::kBusySpell) return lockWithin(fd, Duration::zero());
    const auto taken = lockWithin(fd, FolderLock::kPatience);
    if (taken != Taken::Busy) return taken;
    found[key] = installedWait().clock->now();
    log("settings: another program holds the lock of " + folder.string() + "; what changes meanwhile is not written");
    return taken;
}

int lockFile(const std::filesystem::path& folder, FolderKey key, bool& busy) {
    const auto file = folder / ".lock";
    // Never through a link, never waiting on a FIFO planted in its place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    auto taken = Taken::Failed;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) taken = lockOrRecall(fd, folder, key);
    if (taken != Taken::Yes) {
        busy = taken == Taken::Busy;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void FolderLock::installWait(std::shared_ptr<const Clock> clock, std::function<bool(Duration)> pause) {
    const std::lock_guard lock(inProgram());
    installedWait() = clock ? Wait{std::move(clock), std::move(pause)} : realTime();
    // Moments of another clock.
    foundBusy().clear();
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
    inProgram().lock();
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const FolderKey key{st.st_dev, st.st_ino};
    auto& held = heldFolders()[key];
    if (held.depth == 0) held.fd = lockFile(folder.empty() ? "." : folder, key, busy_);
    if (held.fd < 0) {
        heldFolders().erase(key);
        return;
    }
    ++held.depth;
    folder_ = key;
}

FolderLock::~FolderLock() {
    if (folder_) {
        auto it = heldFolders().find(*folder_);
        if (--it->second.depth == 0) {
            ::close(it->second.fd);
            heldFolders().erase(it);
        }
    }
    inProgram().unlock();
}

}  // namespace platform
