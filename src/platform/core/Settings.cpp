#include "platform/core/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/ConfigDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/Seam.h"

namespace platform {

namespace {

using Kind = Settings::Kind;

// Non-secret defaults point at a service on this machine; secrets have no value until configured.
constexpr std::array<Settings::Definition, 19> kDefinitions{{
    {"service_host", Kind::Text, "127.0.0.1:8080"},
    {"soap_url", Kind::Text, "http://127.0.0.1:8080"},
    {"service_namespace", Kind::Text, "http://tempuri.org/"},
    {"web_services_url", Kind::Text, "http://127.0.0.1:8080/"},
    {"time_server_url", Kind::Text, "http://127.0.0.1:8080/"},
    {"service_utc_offset", Kind::Seconds, "28800"},
    {"login_domain", Kind::Text, "tracker"},
    {"register_domain", Kind::Text, "tracker"},
    {"wechat_domain", Kind::Text, "tracker"},
    {"web_key", Kind::Secret, ""},
    {"map_access_key", Kind::Secret, ""},
    {"merchant_partner", Kind::Text, ""},
    {"merchant_seller", Kind::Text, ""},
    {"merchant_show_url", Kind::Text, ""},
    {"merchant_private_key_file", Kind::Text, ""},
    {"merchant_private_key", Kind::Secret, ""},
    {"http_connect_timeout", Kind::Seconds, "30"},
    {"http_inactivity_timeout", Kind::Seconds, "60"},
    {"phone_location", Kind::Text, "22.5431,113.9364"},
}};

const Settings::Definition* find(std::string_view name) {
    auto it = std::find_if(kDefinitions.begin(), kDefinitions.end(), [name](const auto& d) { return d.name == name; });
    return it == kDefinitions.end() ? nullptr : &*it;
}

std::optional<long long> parseSeconds(std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string environmentName(std::string_view name) {
    std::string upper = "TRACKER_";
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

std::span<const Settings::Definition> Settings::definitions() { return kDefinitions; }

Settings::Settings() {
    for (const auto& d : kDefinitions) values_.emplace(d.name, d.fallback);
}

Settings Settings::load(const Environment& env) {
    Settings loaded;
    loaded.readFile(fileIn(configDirectory(env)));
    loaded.readEnvironment(env);
    return loaded;
}

std::filesystem::path Settings::fileIn(const std::filesystem::path& configDirectory) {
    return configDirectory / "settings.conf";
}

// Complaints name the line and the setting, never the value: the line may hold a secret.
void Settings::readFile(const std::filesystem::path& file) {
    const auto text = AtomicFile::read(file);
    if (!text) return;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        const auto where = file.string() + ":" + std::to_string(number);
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            log("settings: " + where + " is not a 'name = value' line, ignored");
            continue;
        }
        const auto name = trim(content.substr(0, equals));
        if (set(name, std::string(trim(content.substr(equals + 1))))) continue;
        // Only a known name is repeated: an unknown one may be a pasted key with '=' padding.
        if (find(name)) {
            log("settings: " + where + ": " + std::string(name) + " needs a whole number of seconds; ignored");
        } else {
            log("settings: " + where + " names no known setting; ignored");
        }
    }
}

void Settings::readEnvironment(const Environment& env) {
    for (const auto& d : kDefinitions) {
        const auto variable = environmentName(d.name);
        if (auto value = env(variable); value && !set(d.name, *value)) {
            log("settings: " + variable + " is not a number of seconds; ignored");
        }
    }
}

std::string Settings::value(std::string_view name) const {
    const auto* d = find(name);
    if (!d || d->kind == Kind::Secret) {
        log("settings: '" + std::string(name) + "' is not a plain setting");
        return {};
    }
    return values_.find(name)->second;
}

std::chrono::seconds Settings::seconds(std::string_view name) const {
    const auto* d = find(name);
    if (!d || d->kind != Kind::Seconds) {
        log("settings: '" + std::string(name) + "' is not a seconds setting");
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(*parseSeconds(values_.find(name)->second));
}

Secret Settings::secret(std::string_view name) const {
    const auto* d = find(name);
    if (!d || d->kind != Kind::Secret) {
        log("settings: '" + std::string(name) + "' is not a secret setting");
        return {};
    }
    const auto& value = values_.find(name)->second;
    if (!value.empty() || name != "merchant_private_key") return Secret(value);
    const std::filesystem::path file = values_.find("merchant_private_key_file")->second;
    if (file.empty()) return {};
    auto pem = AtomicFile::read(file);
    if (!pem) {
        log("settings: cannot read the merchant private key file " + file.string());
        return {};
    }
    return Secret(std::move(*pem));
}

bool Settings::set(std::string_view name, std::string value) {
    const auto* d = find(name);
    if (!d) return false;
    if (d->kind == Kind::Seconds && !parseSeconds(value)) return false;
    values_.find(name)->second = std::move(value);
    return true;
}

namespace {
constinit Seam<const Settings> seam;
}

const Settings& settings() {
    return seam.get([] { return std::make_shared<const Settings>(Settings::load()); });
}

void installSettings(Settings values) { seam.install(std::make_shared<const Settings>(std::move(values))); }

}  // namespace platform
