#pragma once

#include <filesystem>
#include <variant>

#include "platform/core/ConfigFile.h"
#include "platform/core/FileDescriptor.h"

namespace platform {

// Opens a file by a relative name inside an open folder, one step at a time from that folder's
// descriptor and never through a name from the top, so a folder renamed or swapped after it was
// opened cannot lead elsewhere. A link is followed only while it stays inside: an absolute link,
// or a ".." above the folder, is refused as leading out of it.
class FolderWalk {
public:
    // The file opened for reading, without waiting on a FIFO; Missing, NotRegular, OutsideFolder
    // or Unreadable when there is none to read.
    static std::variant<FileDescriptor, ConfigFile::Refusal> openFile(int folder, const std::filesystem::path& name);
};

}  // namespace platform
