#include "platform/core/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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

std::map<std::pair<dev_t, ino_t>, Held>& heldFolders() {
    static std::map<std::pair<dev_t, ino_t>, Held> held;
    return held;
}

int lockFile(const std::filesystem::path& folder) {
    const auto file = folder / ".lock";
    // Never through a link, never waiting on a FIFO planted in its place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    int locked = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
    }
    if (locked != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    inProgram().lock();
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const std::pair key{st.st_dev, st.st_ino};
    auto& held = heldFolders()[key];
    if (held.depth == 0) held.fd = lockFile(folder.empty() ? "." : folder);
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
