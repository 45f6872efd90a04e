#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/FieldLines.h"

namespace platform {

// A file of FieldLines records, readable by its owner only and rewritten whole and atomically.
// A missing file holds no records. Of a damaged file every whole row is read and each bad line
// logged by number; a file that is not a regular file, too large, or (when the records are
// secrets) not to be trusted (see ConfigFile::readTrusted), is not used, with a log line.
// Whatever was not read whole is kept beside the file as NAME.broken (NAME.broken.1, .2, ... when
// that is taken), owner-only, before the first store replaces it. Changes are made under the
// folder's lock on the file as it is then, so programs sharing the folder keep each other's
// records. Temporary files a killed program left beside it are removed when it is opened.
class FieldLinesFile {
public:
    enum class Writers { OwnerOnly, Anyone };

    // `kind` names the file in the log ("keychain"). With Writers::OwnerOnly a file that cannot be
    // trusted is refused.
    FieldLinesFile(std::filesystem::path file, AtomicFile writer, std::string_view kind, std::string_view header,
                   std::size_t fields, Writers writers = Writers::Anyone);

    std::vector<FieldLines::Row> load();
    // Holding the folder's lock, reads the file afresh, lets `change` edit its rows and stores
    // them. False when the folder cannot be locked, the file could not be written, or its damaged
    // original could not be kept; the old content then stays. Of failures in a row only the first
    // is logged.
    bool update(const std::function<void(std::vector<FieldLines::Row>&)>& change);

private:
    bool failed(const std::string& why);
    bool keepOriginal();

    std::filesystem::path file_;
    AtomicFile writer_;
    std::string kind_;
    std::string header_;
    std::size_t fields_;
    Writers writers_;
    std::optional<std::string> damagedText_;  // read, but not all of it used
    bool unread_ = false;                     // there, but not read at all
    bool failureLogged_ = false;              // since the last change written
};

}  // namespace platform
