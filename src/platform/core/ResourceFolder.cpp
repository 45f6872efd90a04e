#include "platform/core/ResourceFolder.h"

#include <sys/stat.h>

#include "platform/core/ConfigFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

bool holdsManifest(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / ResourceFolder::kManifest, ec);
}

// Anyone may make a "resources" folder in a shared folder above the program (a build in /tmp):
// only the user's own is taken.
bool ownedByUser(const std::filesystem::path& folder, uid_t user) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    const auto refusal = ConfigFile::distrustOwner(st, user);
    if (!refusal) return true;
    log("resources: " + folder.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
    return false;
}

}  // namespace

ResourceFolder ResourceFolder::locate(const Environment& env, const std::filesystem::path& programFolder,
                                      const std::filesystem::path& fallback, uid_t user) {
    if (auto named = env("TRACKER_RESOURCES"); named && !named->empty()) return ResourceFolder(*named);
    for (auto dir = programFolder; !dir.empty(); dir = dir.parent_path()) {
        const auto candidate = dir / "resources";
        if (holdsManifest(candidate) && ownedByUser(candidate, user)) return ResourceFolder(candidate);
        if (dir == dir.root_path()) break;
    }
    return ResourceFolder(fallback);
}

std::optional<std::string> ResourceFolder::read(const std::filesystem::path& name, std::size_t cap) const {
    auto read = ConfigFile::readWithin(folder_, name, cap);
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
