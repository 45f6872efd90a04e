#include "shell/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

}  // namespace tracker::shell
