#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "platform/core/AtomicFile.h"
#include "platform/core/FieldLinesFile.h"
#include "platform/core/Keychain.h"

namespace platform {

// A keychain kept in a file of its own, readable by its owner only and rewritten atomically on
// every change. A missing file reads as empty; of a damaged one the whole items are read, and a
// file that cannot be trusted is not used (see FieldLinesFile).
class FileKeychain final : public Keychain {
public:
    explicit FileKeychain(std::filesystem::path file, AtomicFile writer = AtomicFile());

    // "keychain" in the configuration folder.
    static std::filesystem::path defaultFile();

    bool set(const std::string& service, const std::string& account, const std::string& value) override;
    std::optional<std::string> get(const std::string& service, const std::string& account) const override;
    bool remove(const std::string& service, const std::string& account) override;

private:
    using Items = std::map<std::pair<std::string, std::string>, std::string>;
    static Items itemsOf(const std::vector<FieldLines::Row>& rows);
    bool change(const std::function<void(Items&)>& edit);

    FieldLinesFile file_;
    Items items_;
};

}  // namespace platform
