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
};

}  // namespace tracker::shell
