#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tracker::shell {

// A file the user names to the shell (a picture for the camera or the album): its bytes, or why
// they cannot be had ("no such file", "not a regular file", "too large", ...). Folders, devices
// and pipes are refused without reading from them, so none can hang or flood the shell.
struct UserFile {
    static constexpr const char* kNotRegular = "not a regular file";

    std::optional<std::string> bytes;
    std::string problem;

    static UserFile read(const std::filesystem::path& path, std::size_t maxBytes);
    // Why a file the shell writes may not take the place of what stands at the path (a folder, a
    // device, a pipe, a link: anything but a regular file), or that its name is too long; empty
    // when nothing or a regular file is there.
    static std::string problemReplacing(const std::filesystem::path& path);
    // Writes the bytes as `cp` does: a new file gets the mode the user's umask leaves of 0666, a
    // regular file there keeps its mode and owner and is refused when its permission bits that
    // apply to the user (owner, group or others) do not let them write it, even to root. The bytes
    // go to a new file beside it that then takes its place, so a write that fails (a full disk, a
    // size limit) leaves what was there. Empty when written, else why not (the system's reason).
    static std::string write(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace tracker::shell
