#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

#include "platform/core/Environment.h"
#include "platform/core/FileDescriptor.h"

namespace platform {

// The folder of the program's resources: images.manifest, the images, the province list and the
// video. It is opened once, when made, and every file is read from that open folder, so a folder
// put in its name's place later is never read. Nothing in it is trusted: only a regular file, of
// at most the cap its kind sets, that is inside the folder.
class ResourceFolder {
public:
    static constexpr std::string_view kManifest = "images.manifest";

    explicit ResourceFolder(std::filesystem::path folder);

    // The folder named by TRACKER_RESOURCES; else the first "resources" holding a manifest in the
    // program's folder or one above it, taken only when it belongs to the user or root and no one
    // else may write it, nor is it a link of another user (one passed over is logged with why);
    // else `fallback`.
    static ResourceFolder locate(const Environment& env, const std::filesystem::path& programFolder,
                                 const std::filesystem::path& fallback, uid_t user = ::geteuid());

    const std::filesystem::path& path() const { return folder_; }

    // The bytes of the file at the relative name. None, with a log line naming the file and why,
    // for a FIFO, a device, a folder, a file over the cap or a link leading out of the folder;
    // quietly none for a missing file.
    std::optional<std::string> read(const std::filesystem::path& name, std::size_t cap) const;

private:
    ResourceFolder(std::filesystem::path folder, FileDescriptor opened);

    std::filesystem::path folder_;
    // Shared by copies: the store and the screens read the one folder opened.
    std::shared_ptr<const FileDescriptor> opened_;
};

}  // namespace platform
