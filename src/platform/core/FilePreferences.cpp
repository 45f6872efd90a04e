#include "platform/core/FilePreferences.h"

#include "platform/core/ConfigDirectory.h"
#include "platform/core/FieldLines.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr std::string_view kHeader = "tracker preferences 1";
}

FilePreferences::FilePreferences(std::filesystem::path file, AtomicFile writer)
    : file_(std::move(file)), writer_(std::move(writer)) {
    const auto text = AtomicFile::read(file_);
    if (!text) return;
    const auto rows = FieldLines::decode(*text, kHeader, 2);
    if (!rows) {
        log("preferences: " + file_.string() + " is not readable, starting empty");
        return;
    }
    for (const auto& row : *rows) values_[row[0]] = row[1];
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
    if (!writer_.write(file_, FieldLines::encode(kHeader, rows), 0600)) {
        log("preferences: cannot write " + file_.string());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace platform
