/*
 * Writes the port as decimal text and a newline to a temporary sibling made by mkostemp, makes it
 * readable to all, closes it, then renames it over the path. Any failure removes the temporary and
 * returns the strerror text.
 */
#include "standin/PortFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/WriteAll.h"

namespace tracker::standin {

std::string PortFile::write(const std::string& path, int port) {
    struct stat existing {};
    // lstat does not follow links, so a symlink at the path counts as not regular; a path that
    // does not exist passes this check.
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return "it is not a regular file";
    // O_EXCL makes a new file under a fresh name: a link planted beside the place is never followed.
    std::vector<char> temporary(path.begin(), path.end());
    for (char c : std::string_view(".XXXXXX")) temporary.push_back(c);
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::strerror(errno);
    const std::string text = std::to_string(port) + "\n";
    // mkostemp creates the file with mode 0600; fchmod widens it to 0644.
    const bool written = platform::writeAll(fd, text) && ::fchmod(fd, 0644) == 0;
    // errno may still be 0 after a failed write, in which case EIO is reported.
    int error = written ? 0 : errno ? errno : EIO;
    // A close error is reported only when no earlier error was.
    if (::close(fd) != 0 && !error) error = errno;
    // The temporary sits in the same folder, so rename replaces the path in one step.
    if (!error && std::rename(temporary.data(), path.c_str()) != 0) error = errno;
    if (!error) return {};
    ::unlink(temporary.data());
    return std::strerror(error);
}

}  // namespace tracker::standin
