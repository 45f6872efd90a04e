#include "shell/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tracker::shell {

namespace {

constexpr const char* kNotRegular = "not a regular file";

UserFile refused(std::string problem) { return UserFile{std::nullopt, std::move(problem)}; }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string reasonOf(int error) { return std::strerror(error); }

bool inGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The write bit of the class the user falls in, the first that fits: owner, group, others. Root
// is held to it too, so that a file made read-only stays as it is whoever runs the shell.
bool writableByUser(const struct stat& status) {
    if (status.st_uid == ::geteuid()) return (status.st_mode & S_IWUSR) != 0;
    if (inGroup(status.st_gid)) return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace

UserFile UserFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Not blocking: opening a pipe with no writer must not wait for one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return refused("no such file");
        return refused(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode)) return refused(kNotRegular);
    const auto tooLarge = "too large (more than " + std::to_string(maxBytes / (1024 * 1024)) + " MB)";
    if (static_cast<std::size_t>(status.st_size) > maxBytes) return refused(tooLarge);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    // A file that grows while it is read is read only up to one byte past the limit.
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) return refused(tooLarge);
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 65536));
        }
        const auto got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return UserFile{std::move(bytes), {}};
}

std::string UserFile::problemReplacing(const std::filesystem::path& path) {
    struct stat status {};
    // The link itself, not what it points to: a link is refused, never followed.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return {};
        return std::string("cannot be looked at (") + std::strerror(errno) + ")";
    }
    return S_ISREG(status.st_mode) ? std::string() : kNotRegular;
}

std::string UserFile::write(const std::filesystem::path& path, std::string_view bytes) {
    if (auto problem = problemReplacing(path); !problem.empty()) return problem;
    // Not truncated on opening: a file the user may not write keeps its content. Never through a
    // link, never waiting on a pipe put there meanwhile.
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.get() < 0) return errno == ELOOP || errno == ENXIO ? kNotRegular : reasonOf(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return reasonOf(errno);
    if (!S_ISREG(status.st_mode)) return kNotRegular;
    if (!writableByUser(status)) return reasonOf(EACCES);
    if (::ftruncate(file.get(), 0) != 0 || !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        return reasonOf(errno);
    }
    return {};
}

}  // namespace tracker::shell
