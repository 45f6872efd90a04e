#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/FieldLines.h"

namespace platform {

// A file of FieldLines records, readable by its owner only and rewritten whole and atomically.
// A missing file holds no records; so does an unreadable one, which is logged and stays
// untouched until the next store.
class FieldLinesFile {
public:
    // `kind` names the file in the log ("keychain").
    FieldLinesFile(std::filesystem::path file, AtomicFile writer, std::string_view kind, std::string_view header,
                   std::size_t fields);

    std::vector<FieldLines::Row> load() const;
    // False, and logged, when the file could not be written; the old content then stays.
    bool store(const std::vector<FieldLines::Row>& rows) const;

private:
    std::filesystem::path file_;
    AtomicFile writer_;
    std::string kind_;
    std::string header_;
    std::size_t fields_;
};

}  // namespace platform
