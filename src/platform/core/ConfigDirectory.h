#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Environment.h"

namespace platform {

// The user's configuration folder, holding the settings file, the preferences and the keychain:
// TRACKER_CONFIG_DIR when set, else $XDG_CONFIG_HOME/tracker, else ~/.config/tracker.
std::filesystem::path configDirectory(const Environment& env = processEnvironment);

// Why no file can be written in the folder, nor the folder made where it is missing, as the
// system says it ("Permission denied"), or the link to nowhere that stands in its way; none when
// files can be written there. Nothing is made.
std::optional<std::string> whyUnwritable(const std::filesystem::path& folder);

}  // namespace platform
