#include "platform/core/ConfigFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ConfigFile::Refusal openFailure() {
    return errno == ENOENT ? ConfigFile::Refusal::Missing : ConfigFile::Refusal::Unreadable;
}

// Reads at most cap + 1 bytes, so that a file grown past the cap since fstat is still caught.
std::variant<ConfigFile::Content, ConfigFile::Refusal> readOpen(int fd, std::size_t cap) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ConfigFile::Refusal::Unreadable;
    if (!S_ISREG(st.st_mode)) return ConfigFile::Refusal::NotRegular;
    if (static_cast<unsigned long long>(st.st_size) > cap) return ConfigFile::Refusal::TooLarge;
    ConfigFile::Content content;
    content.othersCanRead = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    content.othersCanWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    content.text.resize(cap + 1);
    std::size_t got = 0;
    while (got < content.text.size()) {
        const ssize_t n = ::read(fd, content.text.data() + got, content.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ConfigFile::Refusal::Unreadable;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > cap) return ConfigFile::Refusal::TooLarge;
    content.text.resize(got);
    return content;
}

}  // namespace

std::variant<ConfigFile::Content, ConfigFile::Refusal> ConfigFile::read(const std::filesystem::path& file,
                                                                        std::size_t cap) {
    // Looked at before opening: opening a device or a FIFO may itself have effects.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return openFailure();
    if (!S_ISREG(st.st_mode)) return Refusal::NotRegular;
    // Non-blocking, in case the name was swapped for a FIFO since: the open then returns at once.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return openFailure();
    auto result = readOpen(fd, cap);
    ::close(fd);
    return result;
}

std::string_view ConfigFile::describe(Refusal refusal) {
    switch (refusal) {
        case Refusal::Missing: return "does not exist";
        case Refusal::NotRegular: return "is not a regular file";
        case Refusal::TooLarge: return "is too large";
        case Refusal::Unreadable: return "cannot be read";
    }
    return "cannot be read";
}

}  // namespace platform
