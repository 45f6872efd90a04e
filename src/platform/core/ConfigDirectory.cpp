#include "platform/core/ConfigDirectory.h"

namespace platform {

namespace {

std::optional<std::string> nonEmpty(const Environment& env, const std::string& name) {
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::filesystem::path configDirectory(const Environment& env) {
    if (auto dir = nonEmpty(env, "TRACKER_CONFIG_DIR")) return *dir;
    if (auto xdg = nonEmpty(env, "XDG_CONFIG_HOME")) return std::filesystem::path(*xdg) / "tracker";
    if (auto home = nonEmpty(env, "HOME")) return std::filesystem::path(*home) / ".config" / "tracker";
    return std::filesystem::path(".config") / "tracker";
}

}  // namespace platform
