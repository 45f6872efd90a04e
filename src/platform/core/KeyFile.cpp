/*
 * Reads a key file through ConfigFile::readTrusted with a 64 KiB cap, logging by name why a file
 * is refused.
 */
#include "platform/core/KeyFile.h"

#include "platform/core/ConfigFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// A PEM key of any usual size fits many times over.
constexpr std::size_t kKeySizeCap = 64 * 1024;
}

std::optional<std::string> readKeyFile(const std::filesystem::path& file, KeyFileKind kind) {
    if (file.empty()) return std::nullopt;
    auto read = ConfigFile::readTrusted(file, kKeySizeCap);
    if (const auto* refusal = std::get_if<ConfigFile::Refusal>(&read)) {
        // The log names the file and the refusal, never the key text.
        log("key file: " + file.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
        return std::nullopt;
    }
    auto& content = std::get<ConfigFile::Content>(read);
    // Only a private key is warned about; its text is still returned.
    if (kind == KeyFileKind::Private && content.othersCanRead) {
        log("key file: " + ConfigFile::readableSecretWarning(file));
    }
    return std::move(content.text);
}

}  // namespace platform
