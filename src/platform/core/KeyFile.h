#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

enum class KeyFileKind { Private, Public };

// The PEM text of a key file the settings name (the merchant's private key, the payment kit's
// public key). Read like the settings file: none, with a log line naming the file, when it cannot
// be read or trusted (see ConfigFile::readTrusted); a private key others may read is used with a
// warning. None, quietly, for an empty name: no key is configured.
std::optional<std::string> readKeyFile(const std::filesystem::path& file, KeyFileKind kind);

}  // namespace platform
