#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "platform/core/AtomicFile.h"
#include "platform/core/FieldLinesFile.h"
#include "platform/core/Preferences.h"

namespace platform {

// Preferences kept in one file, rewritten whole and atomically on every change, made to the file
// as it then is: other programs' entries stay. A missing file reads as empty; of a damaged one
// the whole entries are read (see FieldLinesFile).
class FilePreferences final : public Preferences {
public:
    explicit FilePreferences(std::filesystem::path file, AtomicFile writer = AtomicFile());

    // "preferences" in the configuration folder.
    static std::filesystem::path defaultFile();

    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    bool synchronize() override;

private:
    FieldLinesFile file_;
    std::map<std::string, std::string> values_;
    // What is set (a value) or removed (none) since the last write.
    std::map<std::string, std::optional<std::string>> unwritten_;
};

}  // namespace platform
