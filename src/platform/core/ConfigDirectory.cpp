#include "platform/core/ConfigDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<std::string> nonEmpty(const Environment& env, const std::string& name) {
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> whyUnwritable(const std::filesystem::path& folder) {
    // A missing folder is made in the nearest one that is there.
    auto there = folder;
    struct stat st {};
    while (::stat(there.empty() ? "." : there.c_str(), &st) != 0) {
        if (errno != ENOENT || there.empty() || there == there.root_path()) return std::strerror(errno);
        // A link to nowhere is there all the same: no folder can be made in its place or through it.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(there, error);
        if (!error) return there.string() + " is a link to " + target.string() + ", which does not exist";
        there = there.parent_path();
    }
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    if (::faccessat(AT_FDCWD, there.empty() ? "." : there.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

std::filesystem::path configDirectory(const Environment& env) {
    if (auto dir = nonEmpty(env, "TRACKER_CONFIG_DIR")) return *dir;
    if (auto xdg = nonEmpty(env, "XDG_CONFIG_HOME")) return std::filesystem::path(*xdg) / "tracker";
    if (auto home = nonEmpty(env, "HOME")) return std::filesystem::path(*home) / ".config" / "tracker";
    return std::filesystem::path(".config") / "tracker";
}

}  // namespace platform
