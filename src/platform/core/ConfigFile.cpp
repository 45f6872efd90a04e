/*
 * Reads outside files through one core, readOpen, which checks an open descriptor's type, size
 * and, when asked, ownership before reading. read and readTrusted first stat the path, refuse a
 * non-regular file before opening it, then open it non-blocking and hand the descriptor on.
 * readWithin gets its descriptor from FolderWalk instead and skips the trust check. Trust is
 * judged by distrust on the file and on each folder holding its name or its target.
 */
#include "platform/core/ConfigFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>

#include "platform/core/FolderWalk.h"

namespace platform {

namespace {

bool ownedByUserOrRoot(const struct stat& st, uid_t user) { return st.st_uid == user || st.st_uid == 0; }

bool othersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// A bare name like "keys" has an empty parent; "." stands for the current folder so that stat gets
// a path.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Stat follows links, so a folder reached through a link is judged by what it leads to; a folder
// that cannot be stat'ed makes the file Unreadable.
std::optional<ConfigFile::Refusal> folderDistrust(const std::filesystem::path& folder, const struct stat& file,
                                                  uid_t user) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return ConfigFile::Refusal::Unreadable;
    return ConfigFile::distrust(file, st, user);
}

// The folder holding the name and, for a link, the folder holding what it leads to: whoever may
// write either can put another file in its place.
std::optional<ConfigFile::Refusal> placeDistrust(const std::filesystem::path& file, const struct stat& st,
                                                 uid_t user) {
    const auto named = folderOf(file);
    if (auto refusal = folderDistrust(named, st, user)) return refusal;
    char resolved[PATH_MAX];
    // realpath resolves every link, so the target folder is where the file really lies.
    if (::realpath(file.c_str(), resolved) == nullptr) return ConfigFile::Refusal::Unreadable;
    const auto target = folderOf(resolved);
    std::error_code error;
    // When both name one folder it was judged already; an error from equivalent counts as
    // different, and the target is judged too.
    if (std::filesystem::equivalent(named, target, error)) return std::nullopt;
    return folderDistrust(target, st, user);
}

// Reads at most cap + 1 bytes, so that a file grown past the cap since fstat is still caught.
std::variant<ConfigFile::Content, ConfigFile::Refusal> readOpen(int fd, const std::filesystem::path& file,
                                                                std::size_t cap, std::optional<uid_t> trustedBy) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ConfigFile::Refusal::Unreadable;
    if (!S_ISREG(st.st_mode)) return ConfigFile::Refusal::NotRegular;
    // Only readTrusted passes a user; ownership is judged on the stat of the open descriptor, so
    // it is that of the file actually read.
    if (trustedBy) {
        if (auto refusal = placeDistrust(file, st, *trustedBy)) return *refusal;
    }
    // A size above the cap is refused before any buffer is made.
    if (static_cast<unsigned long long>(st.st_size) > cap) return ConfigFile::Refusal::TooLarge;
    ConfigFile::Content content;
    content.othersCanRead = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    // One byte of room past the cap: with cap 1024, a read that reaches 1025 bytes means the file
    // grew after fstat.
    content.text.resize(cap + 1);
    std::size_t got = 0;
    while (got < content.text.size()) {
        const ssize_t n = ::read(fd, content.text.data() + got, content.text.size() - got);
        // A read cut short by a signal is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ConfigFile::Refusal::Unreadable;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > cap) return ConfigFile::Refusal::TooLarge;
    content.text.resize(got);
    return content;
}

std::variant<ConfigFile::Content, ConfigFile::Refusal> readChecked(const std::filesystem::path& file,
                                                                   std::size_t cap, std::optional<uid_t> trustedBy) {
    // Looked at before opening: opening a device or a FIFO may itself have effects.
    struct stat st {};
    // A missing name or a path through a file is Missing; any other stat error is Unreadable.
    if (::stat(file.c_str(), &st) != 0) return ConfigFile::openRefusal(errno);
    if (!S_ISREG(st.st_mode)) return ConfigFile::Refusal::NotRegular;
    // Non-blocking, in case the name was swapped for a FIFO since: the open then returns at once.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ConfigFile::openRefusal(errno);
    auto result = readOpen(fd, file, cap, trustedBy);
    ::close(fd);
    return result;
}

}  // namespace

std::variant<ConfigFile::Content, ConfigFile::Refusal> ConfigFile::read(const std::filesystem::path& file,
                                                                        std::size_t cap) {
    return readChecked(file, cap, std::nullopt);
}

std::variant<ConfigFile::Content, ConfigFile::Refusal> ConfigFile::readWithin(int folder, const std::filesystem::path& name,
                                                                              std::size_t cap) {
    auto opened = FolderWalk::openFile(folder, name);
    // FolderWalk's refusal, such as OutsideFolder, passes through unchanged.
    if (const auto* refusal = std::get_if<Refusal>(&opened)) return *refusal;
    return readOpen(std::get<FileDescriptor>(opened).get(), name, cap, std::nullopt);
}

std::variant<ConfigFile::Content, ConfigFile::Refusal> ConfigFile::readTrusted(const std::filesystem::path& file,
                                                                               std::size_t cap, uid_t user) {
    return readChecked(file, cap, user);
}

ConfigFile::Refusal ConfigFile::openRefusal(int error) {
    // A path through a file (ENOTDIR) names no file either.
    return error == ENOENT || error == ENOTDIR ? Refusal::Missing : Refusal::Unreadable;
}

std::optional<ConfigFile::Refusal> ConfigFile::distrust(const struct stat& file, const struct stat& folder,
                                                        uid_t user) {
    // The file is judged first, so a file that fails reports its own refusal even when the folder
    // fails too.
    if (auto refusal = distrustOwner(file, user)) return refusal;
    if (auto refusal = distrustOwner(folder, user)) {
        // OwnedByOther becomes FolderOwnedByOther, and WritableByOthers becomes
        // FolderWritableByOthers.
        return *refusal == Refusal::OwnedByOther ? Refusal::FolderOwnedByOther : Refusal::FolderWritableByOthers;
    }
    return std::nullopt;
}

std::optional<ConfigFile::Refusal> ConfigFile::distrustOwner(const struct stat& st, uid_t user) {
    // Ownership is checked before the write bits, so a file of another user that others may also
    // write reports OwnedByOther.
    if (!ownedByUserOrRoot(st, user)) return Refusal::OwnedByOther;
    if (othersMayWrite(st)) return Refusal::WritableByOthers;
    return std::nullopt;
}

std::string_view ConfigFile::describe(Refusal refusal) {
    switch (refusal) {
        case Refusal::Missing: return "does not exist";
        case Refusal::NotRegular: return "is not a regular file";
        case Refusal::TooLarge: return "is too large";
        case Refusal::Unreadable: return "cannot be read";
        case Refusal::OutsideFolder: return "leads out of its folder";
        case Refusal::OwnedByOther: return "belongs to another user";
        case Refusal::WritableByOthers: return "can be written by others";
        case Refusal::FolderOwnedByOther: return "is in a folder of another user";
        case Refusal::FolderWritableByOthers: return "is in a folder others can write";
    }
    return "cannot be read";
}

std::string ConfigFile::readableSecretWarning(const std::filesystem::path& file) {
    return file.string() + " holds a secret and others can read it; make it owner-only (chmod 600)";
}

}  // namespace platform
