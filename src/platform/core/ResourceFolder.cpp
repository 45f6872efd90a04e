#include "platform/core/ResourceFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/ConfigFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Held to find files in, not to list: a folder the user may search but not list is opened too.
FileDescriptor openFolder(const std::filesystem::path& folder) {
    return FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool holdsManifest(const FileDescriptor& folder) {
    struct stat st {};
    return ::fstatat(folder.get(), std::string(ResourceFolder::kManifest).c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

// Anyone may make a "resources" folder, or a link of that name, in a shared folder above the
// program (a build in /tmp): only the user's own is taken. The folder is judged as opened, so the
// one judged is the one read.
std::optional<ConfigFile::Refusal> distrust(const std::filesystem::path& name, const FileDescriptor& folder,
                                            uid_t user) {
    struct stat link {};
    if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != user && link.st_uid != 0) {
        return ConfigFile::Refusal::OwnedByOther;
    }
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0) return ConfigFile::Refusal::Unreadable;
    return ConfigFile::distrustOwner(st, user);
}

}  // namespace

ResourceFolder::ResourceFolder(std::filesystem::path folder) : ResourceFolder(folder, openFolder(folder)) {}

ResourceFolder::ResourceFolder(std::filesystem::path folder, FileDescriptor opened)
    : folder_(std::move(folder)), opened_(std::make_shared<const FileDescriptor>(std::move(opened))) {}

ResourceFolder ResourceFolder::locate(const Environment& env, const std::filesystem::path& programFolder,
                                      const std::filesystem::path& fallback, uid_t user) {
    if (auto named = env("TRACKER_RESOURCES"); named && !named->empty()) return ResourceFolder(*named);
    for (auto dir = programFolder; !dir.empty(); dir = dir.parent_path()) {
        const auto candidate = dir / "resources";
        auto opened = openFolder(candidate);
        if (opened.valid() && holdsManifest(opened)) {
            const auto refusal = distrust(candidate, opened, user);
            if (!refusal) return ResourceFolder(candidate, std::move(opened));
            log("resources: " + candidate.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
        }
        if (dir == dir.root_path()) break;
    }
    return ResourceFolder(fallback);
}

std::optional<std::string> ResourceFolder::read(const std::filesystem::path& name, std::size_t cap) const {
    // A folder that could not be opened holds nothing, as a missing file.
    if (!opened_->valid()) return std::nullopt;
    auto read = ConfigFile::readWithin(opened_->get(), name, cap);
    if (const auto* refusal = std::get_if<ConfigFile::Refusal>(&read)) {
        if (*refusal != ConfigFile::Refusal::Missing) {
            log("resources: " + (folder_ / name).string() + " " + std::string(ConfigFile::describe(*refusal)) +
                "; not used");
        }
        return std::nullopt;
    }
    return std::move(std::get<ConfigFile::Content>(read).text);
}

}  // namespace platform
