#pragma once

#include <cstddef>
#include <filesystem>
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
// secrets) writable by others, is not used, with a log line. Whatever was not read whole is kept
// beside the file as NAME.broken, owner-only, before the first store replaces it.
class FieldLinesFile {
public:
    enum class Writers { OwnerOnly, Anyone };

    // `kind` names the file in the log ("keychain"). With Writers::OwnerOnly a file that group or
    // others may write is refused.
    FieldLinesFile(std::filesystem::path file, AtomicFile writer, std::string_view kind, std::string_view header,
                   std::size_t fields, Writers writers = Writers::Anyone);

    std::vector<FieldLines::Row> load();
    // False, and logged, when the file could not be written, or its damaged original could not
    // be kept; the old content then stays.
    bool store(const std::vector<FieldLines::Row>& rows);

private:
    bool keepOriginal();

    std::filesystem::path file_;
    AtomicFile writer_;
    std::string kind_;
    std::string header_;
    std::size_t fields_;
    Writers writers_;
    std::optional<std::string> damagedText_;  // read, but not all of it used
    bool unread_ = false;                     // there, but not read at all
};

}  // namespace platform
