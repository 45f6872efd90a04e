#include "platform/core/FileKeychain.h"

#include "platform/core/ConfigDirectory.h"

namespace platform {

namespace {

constexpr std::string_view kHeader = "tracker keychain 1";

using Row = FieldLines::Row;

}  // namespace

FileKeychain::FileKeychain(std::filesystem::path file, AtomicFile writer)
    : file_(std::move(file), std::move(writer), "keychain", kHeader, 3, FieldLinesFile::Writers::OwnerOnly) {
    items_ = itemsOf(file_.load());
}

std::filesystem::path FileKeychain::defaultFile() { return configDirectory() / "keychain"; }

bool FileKeychain::set(const std::string& service, const std::string& account, const std::string& value) {
    return change([&](Items& items) { items[{service, account}] = value; });
}

std::optional<std::string> FileKeychain::get(const std::string& service, const std::string& account) const {
    auto it = items_.find({service, account});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool FileKeychain::remove(const std::string& service, const std::string& account) {
    if (!items_.contains({service, account})) return true;
    return change([&](Items& items) { items.erase({service, account}); });
}

FileKeychain::Items FileKeychain::itemsOf(const std::vector<Row>& rows) {
    Items items;
    for (const auto& row : rows) items[{row[0], row[1]}] = row[2];
    return items;
}

// The change is made to the file as it is now, which another program may have changed since.
// Memory follows the file: a change that could not be written is not kept, so the caller's
// failure is the whole truth.
bool FileKeychain::change(const std::function<void(Items&)>& edit) {
    Items changed;
    const bool stored = file_.update([&](std::vector<Row>& rows) {
        changed = itemsOf(rows);
        edit(changed);
        rows.clear();
        for (const auto& [key, value] : changed) rows.push_back({key.first, key.second, value});
    });
    if (!stored) return false;
    items_ = std::move(changed);
    return true;
}

}  // namespace platform
