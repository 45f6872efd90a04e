#include "platform/core/FilePreferences.h"

#include "platform/core/ConfigDirectory.h"

namespace platform {

namespace {
constexpr std::string_view kHeader = "tracker preferences 1";
}

FilePreferences::FilePreferences(std::filesystem::path file, AtomicFile writer)
    : file_(std::move(file), std::move(writer), "preferences", kHeader, 2) {
    for (const auto& row : file_.load()) values_[row[0]] = row[1];
}

std::filesystem::path FilePreferences::defaultFile() { return configDirectory() / "preferences"; }

std::optional<std::string> FilePreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FilePreferences::set(const std::string& key, const std::string& value) {
    values_.erase(key);
    values_.emplace(key, value);
    dirty_ = true;
    synchronize();
}

void FilePreferences::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    synchronize();
}

bool FilePreferences::synchronize() {
    if (!dirty_) return true;
    std::vector<FieldLines::Row> rows;
    rows.reserve(values_.size());
    for (const auto& [key, value] : values_) rows.push_back({key, value});
    if (!file_.store(rows)) return false;
    dirty_ = false;
    return true;
}

}  // namespace platform
