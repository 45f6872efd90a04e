#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/WriteAll.h"

namespace platform {

namespace {

bool renameInPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The rename itself is only durable once the folder's entry is on disk.
void syncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::makeFolders(const std::filesystem::path& dir) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    if (!makeFolders(dir.parent_path())) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::vector<std::filesystem::path> AtomicFile::temporariesBeside(const std::filesystem::path& file) {
    // NAME. then anything, then .XXXXXX.tmp as write names it.
    const std::string prefix = file.filename().string() + ".";
    const std::size_t tail = kUniquePart.size() + kTemporarySuffix.size();
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool named = name.starts_with(prefix) && name.ends_with(kTemporarySuffix) &&
                           name.size() >= prefix.size() + tail && name[name.size() - tail - 1] == '.';
        const bool regular = entry.symlink_status(error).type() == std::filesystem::file_type::regular;
        if (named && regular) found.push_back(entry.path());
    }
    return found;
}

AtomicFile::AtomicFile() : commit_(renameInPlace) {}

AtomicFile::AtomicFile(Commit commit) : commit_(std::move(commit)) {}

bool AtomicFile::write(const std::filesystem::path& file, const std::string& content, mode_t mode) const {
    const auto dir = file.parent_path();
    if (!makeFolders(dir)) return false;
    // A name of its own, made anew (never through a link), so that two programs writing one
    // file never write into each other's temporary file.
    std::string temporary = file.string() + "." + std::string(kUniquePart) + std::string(kTemporarySuffix);
    const int fd = ::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) return false;
    // The file is made owner-only: give it its mode before the content goes in.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = commit_(temporary, file);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(dir);
    return true;
}

}  // namespace platform
