#pragma once

#include <filesystem>

#include "platform/core/Environment.h"

namespace platform {

// The user's configuration folder, holding the settings file, the preferences and the keychain:
// TRACKER_CONFIG_DIR when set, else $XDG_CONFIG_HOME/tracker, else ~/.config/tracker.
std::filesystem::path configDirectory(const Environment& env = processEnvironment);

}  // namespace platform
