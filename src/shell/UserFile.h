#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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
    // go to a new file beside it (".writing-" and a random part) that then takes its place, so a
    // write that fails (a full disk, a size limit) leaves what was there. In place of a file,
    // which may be private, the new one is owner-only until the bytes are in; then it takes the
    // old one's owner and mode. Empty when written, else why not (the system's reason). `written`,
    // when given, is shown the file beside once the bytes are in it.
    //
    // One that a killed writing left is removed by the next write into its folder: a writing
    // holds its file's lock until the end, and one no writing holds that has not changed for a
    // minute is left over.
    using Written = std::function<void(const std::filesystem::path& temporary)>;
    static std::string write(const std::filesystem::path& path, std::string_view bytes, const Written& written = {});
};

}  // namespace tracker::shell
