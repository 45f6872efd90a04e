/*
 * Keeps preference values in memory and writes each change through FieldLinesFile, merged into the
 * file's rows as they are under the folder's lock. Changes wait in unwritten_ until a write
 * succeeds, so a failed one is tried again by the next set, remove or synchronize.
 */
#include "platform/core/FilePreferences.h"

#include "platform/core/ConfigDirectory.h"

namespace platform {

namespace {
constexpr std::string_view kHeader = "tracker preferences 1";
}

FilePreferences::FilePreferences(std::filesystem::path file, AtomicFile writer)
    : file_(std::move(file), std::move(writer), "preferences", kHeader, 2) {
    // A key on two rows keeps the later row's value.
    for (const auto& row : file_.load()) values_[row[0]] = row[1];
}

std::filesystem::path FilePreferences::defaultFile() { return configDirectory() / "preferences"; }

std::optional<std::string> FilePreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FilePreferences::set(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
    unwritten_.insert_or_assign(key, value);
    synchronize();
}

void FilePreferences::remove(const std::string& key) {
    // Removing a key not in memory writes nothing.
    if (values_.erase(key) == 0) return;
    unwritten_.insert_or_assign(key, std::nullopt);
    synchronize();
}

bool FilePreferences::synchronize() {
    if (unwritten_.empty()) return true;
    std::map<std::string, std::string> merged;
    const bool stored = file_.update([&](std::vector<FieldLines::Row>& rows) {
        // Example: the file holds a=1 and b=2, unwritten_ has b removed and c=3; the stored rows
        // are a=1 and c=3.
        for (auto& row : rows) merged.insert_or_assign(std::move(row[0]), std::move(row[1]));
        for (const auto& [key, value] : unwritten_) {
            if (value) {
                merged.insert_or_assign(key, *value);
            } else {
                merged.erase(key);
            }
        }
        rows.clear();
        for (const auto& [key, value] : merged) rows.push_back({key, value});
    });
    // On failure values_ keeps the local change and unwritten_ keeps it for the next try.
    if (!stored) return false;
    values_ = std::move(merged);
    unwritten_.clear();
    return true;
}

}  // namespace platform
