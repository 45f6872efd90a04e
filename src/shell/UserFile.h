#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tracker::shell {

// A file the user names to the shell (a picture for the camera or the album): its bytes, or why
// they cannot be had ("no such file", "not a regular file", "too large", ...). Folders, devices
// and pipes are refused without reading from them, so none can hang or flood the shell.
struct UserFile {
    std::optional<std::string> bytes;
    std::string problem;

    static UserFile read(const std::filesystem::path& path, std::size_t maxBytes);
    // Why a file the shell writes may not take the place of what stands at the path (a folder, a
    // device, a pipe, a link: anything but a regular file); empty when nothing or a regular file
    // is there.
    static std::string problemReplacing(const std::filesystem::path& path);
};

}  // namespace tracker::shell
