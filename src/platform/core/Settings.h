#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Environment.h"
#include "platform/core/Secret.h"

namespace platform {

// The values the program is built around: service addresses, fixed domain values, keys and
// time-outs. Each has a compiled-in default (none for secrets), which the settings file in the
// configuration folder overrides, which the environment variable TRACKER_<NAME> overrides.
class Settings {
public:
    enum class Kind { Text, Seconds, Bytes, Pixels, Secret };
    // The values a text setting takes. One it does not take, from the file or the environment,
    // is reported and replaced by `refusedAs`, so that a mistyped value never acts as another.
    struct TextRule {
        bool (*accepts)(std::string_view value);
        std::string_view takes;      // for the log: "16 digits"
        std::string_view refusedAs;
        std::string_view effect;     // of `refusedAs`, for the log
    };
    struct Definition {
        std::string_view name;
        Kind kind;
        std::string_view fallback;  // the compiled-in default
        long long least = 0;        // the range of a number (seconds, bytes, pixels)
        long long most = 0;
        const TextRule* rule = nullptr;
    };
    static std::span<const Definition> definitions();
    // The environment variable of a setting: TRACKER_ and the name in upper case.
    static std::string environmentName(std::string_view name);

    // The compiled-in defaults only.
    Settings();
    // Defaults, then the settings file of the configuration folder, then the environment.
    static Settings load(const Environment& env = processEnvironment);
    // "settings.conf" in the given configuration folder.
    static std::filesystem::path fileIn(const std::filesystem::path& configDirectory);

    // A text or seconds setting; empty for a secret or unknown name.
    std::string value(std::string_view name) const;
    std::chrono::seconds seconds(std::string_view name) const;
    std::size_t bytes(std::string_view name) const;
    std::size_t pixels(std::string_view name) const;
    // A secret setting; empty for a non-secret or unknown name. The merchant private key, unless
    // given directly, is read from the PEM file named by merchant_private_key_file.
    Secret secret(std::string_view name) const;
    // Whether the setting itself has a value, a secret's too; no file is read for it.
    bool holds(std::string_view name) const;

    // False, changing nothing, for an unknown name, a number setting given something other
    // than a whole number in its range, or a text setting given a value its rule does not take.
    bool set(std::string_view name, std::string value);

private:
    // Sets a value read from the file or the environment; a refused one is reported as found
    // `where` (a line or a variable), never repeated: it may be a secret.
    bool setFrom(const Definition& d, std::string value, const std::string& where);
    void readFile(const std::filesystem::path& file);
    void readLines(const std::filesystem::path& file, const std::string& text, bool othersCanRead);
    void readEnvironment(const Environment& env);

    std::map<std::string, std::string, std::less<>> values_;
};

// The program's settings, loaded on first use unless installed (tests install their own).
const Settings& settings();
void installSettings(Settings values);

}  // namespace platform
