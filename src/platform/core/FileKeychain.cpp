#include "platform/core/FileKeychain.h"

#include "platform/core/ConfigDirectory.h"

namespace platform {

namespace {
constexpr std::string_view kHeader = "tracker keychain 1";
}

FileKeychain::FileKeychain(std::filesystem::path file, AtomicFile writer)
    : file_(std::move(file), std::move(writer), "keychain", kHeader, 3, FieldLinesFile::Writers::OwnerOnly) {
    for (const auto& row : file_.load()) items_[{row[0], row[1]}] = row[2];
}

std::filesystem::path FileKeychain::defaultFile() { return configDirectory() / "keychain"; }

bool FileKeychain::set(const std::string& service, const std::string& account, const std::string& value) {
    Items changed = items_;
    changed[{service, account}] = value;
    return store(changed);
}

std::optional<std::string> FileKeychain::get(const std::string& service, const std::string& account) const {
    auto it = items_.find({service, account});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool FileKeychain::remove(const std::string& service, const std::string& account) {
    if (!items_.contains({service, account})) return true;
    Items changed = items_;
    changed.erase({service, account});
    return store(changed);
}

// Memory follows the file: a change that could not be written is not kept, so the caller's
// failure is the whole truth.
bool FileKeychain::store(const Items& items) {
    std::vector<FieldLines::Row> rows;
    rows.reserve(items.size());
    for (const auto& [key, value] : items) rows.push_back({key.first, key.second, value});
    if (!file_.store(rows)) return false;
    items_ = items;
    return true;
}

}  // namespace platform
