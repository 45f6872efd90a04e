#include "shell/UserFile.h"

#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/FileDescriptor.h"
#include "platform/core/WriteAll.h"

namespace tracker::shell {

namespace {

constexpr const char* kNameTooLong = "name too long";

UserFile refused(std::string problem) { return UserFile{std::nullopt, std::move(problem)}; }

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

// A file of a new name in the folder of `path`, made for this write alone with the mode given (less
// what the user's umask takes), and its descriptor; -1 when none can be made (errno says why).
std::pair<std::filesystem::path, int> newFileBeside(const std::filesystem::path& path, mode_t mode) {
    static std::mt19937 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[24];
        std::snprintf(name, sizeof name, ".writing-%08x", static_cast<unsigned>(names()));
        auto temporary = path.parent_path() / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        // Held until the file takes its place or goes: a file beside that no one holds was left.
        if (fd >= 0) ::flock(fd, LOCK_EX);
        if (fd >= 0 || errno != EEXIST) return {std::move(temporary), fd};
    }
    return {{}, -1};
}

bool isWritingName(std::string_view name) {
    constexpr std::string_view prefix = ".writing-";
    return name.size() == prefix.size() + 8 && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Removes the files beside that writings of the user's killed before their end left in `folder`:
// no writing holds them, and they have not changed for a minute (a writing takes its lock just
// after it makes its file).
void removeLeftWritings(const std::filesystem::path& folder) {
    constexpr std::time_t kStale = 60;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isWritingName(entry->d_name)) continue;
        const auto left = folder / entry->d_name;
        const platform::FileDescriptor file(::open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat held {};
        if (file.get() < 0 || ::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (held.st_uid != ::geteuid() || now - held.st_mtime < kStale) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat named {};
        if (::lstat(left.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            ::unlink(left.c_str());
        }
    }
    ::closedir(listing);
}

}  // namespace

UserFile UserFile::read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Not blocking: opening a pipe with no writer must not wait for one.
    const platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
        if (errno == ENAMETOOLONG) return kNameTooLong;
        return std::string("cannot be looked at (") + std::strerror(errno) + ")";
    }
    return S_ISREG(status.st_mode) ? std::string() : kNotRegular;
}

std::string UserFile::write(const std::filesystem::path& path, std::string_view bytes, const Written& written) {
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return errno == ENAMETOOLONG ? kNameTooLong : reasonOf(errno);
    if (replacing && !S_ISREG(old.st_mode)) return kNotRegular;
    if (replacing && !writableByUser(old)) return reasonOf(EACCES);
    // The new content goes to a file of its own beside the old one and takes its place whole, so
    // that a full disk or a size limit leaves the old file as it was. Its name is short, so that
    // the longest name the folder takes still leaves room for it. In place of a file, which may
    // be private, it is owner-only until it is given that file's mode last.
    removeLeftWritings(path.parent_path());
    const auto beside = newFileBeside(path, replacing ? 0600 : 0666);
    const std::filesystem::path& temporary = beside.first;
    const platform::FileDescriptor file(beside.second);
    if (file.get() < 0) return reasonOf(errno);
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return reasonOf(error);
    };
    if (!platform::writeAll(file.get(), bytes)) return fail(errno);
    if (written) written(temporary);
    if (replacing) {
        struct stat made {};
        if (::fstat(file.get(), &made) != 0) return fail(errno);
        const bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!sameOwner && ::fchown(file.get(), old.st_uid, old.st_gid) != 0) return fail(errno);
        if (::fchmod(file.get(), old.st_mode & 07777) != 0) return fail(errno);
    }
    if (::fsync(file.get()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    return {};
}

}  // namespace tracker::shell
