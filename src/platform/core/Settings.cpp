/*
 * Keeps every program setting as text in a map filled from a fixed table of definitions. Each
 * definition gives a kind, a fallback, and either whole-number bounds or a text rule. load()
 * starts from the fallbacks, applies settings.conf from the configuration folder, then applies the
 * TRACKER_ environment variables, so the environment wins over the file. Every stored value has
 * either passed set() or is a fallback within its own bounds or rule, so the typed readers can
 * parse without failing. settings() makes one shared, read-only instance on first use unless one
 * was installed.
 */
#include "platform/core/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/core/ConfigDirectory.h"
#include "platform/core/ConfigFile.h"
#include "platform/core/CoordinateText.h"
#include "platform/core/KeyFile.h"
#include "platform/core/Log.h"
#include "platform/core/Seam.h"

namespace platform {

namespace {

using Kind = Settings::Kind;

// Non-secret defaults point at a service on this machine; secrets have no value until configured.
constexpr long long kDay = 24 * 3600;

// Only these four exact codes are taken; any other text is refused.
bool isPaymentOutcome(std::string_view value) {
    return value == "9000" || value == "8000" || value == "6001" || value == "4000";
}

// Empty is a partner not configured.
bool isPartnerOrEmpty(std::string_view value) {
    // For example, "1234567890123456" passes, while fifteen digits, a sign or a space fails.
    return value.empty() ||
           (value.size() == 16 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Empty is a phone without a fix.
bool isPositionOrEmpty(std::string_view value) { return value.empty() || parseCoordinate(value); }

bool isScale(std::string_view value) {
    double scale = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    // The whole text must be the number: "2.5" passes, "2x" stops early and fails, and "0.5" or
    // "5" fall outside 1 to 4.
    return error == std::errc() && end == value.data() + value.size() && scale >= 1 && scale <= 4;
}

bool isClock(std::string_view value) { return value == "real" || value == "manual"; }

// A bad outcome must not pay, whatever the default is.
constexpr Settings::TextRule kPaymentOutcome{isPaymentOutcome, "one of 9000, 8000, 6001 and 4000", "4000",
                                             "every order is refused (4000)"};
// A rule holds its test, a description of what it takes, the value stored on refusal, and the
// log's account of that. Each stored refusal value passes its own test, so the map never holds a
// refused value.
constexpr Settings::TextRule kPartner{isPartnerOrEmpty, "16 digits", "", "not used: payment refuses to start"};
constexpr Settings::TextRule kPosition{isPositionOrEmpty, "LATITUDE,LONGITUDE in degrees", "", "the phone has no fix"};
constexpr Settings::TextRule kScale{isScale, "a number from 1 to 4", "2", "the screen keeps a scale of 2"};
constexpr Settings::TextRule kClock{isClock, "real or manual", "real", "the shell keeps real time"};

// Each entry is a name, a kind and a fallback, then the least and most values for number kinds,
// then an optional text rule. Every number fallback lies within its bounds. Text settings leave
// the bounds at 0, since only number kinds are range-checked.
constexpr std::array<Settings::Definition, 26> kDefinitions{{
    {"service_host", Kind::Text, "127.0.0.1:8080"},
    {"soap_url", Kind::Text, "http://127.0.0.1:8080"},
    {"service_namespace", Kind::Text, "http://tempuri.org/"},
    {"web_services_url", Kind::Text, "http://127.0.0.1:8080/"},
    {"time_server_url", Kind::Text, "http://127.0.0.1:8080/"},
    {"service_utc_offset", Kind::Seconds, "28800", -14 * 3600, 14 * 3600},
    {"login_domain", Kind::Text, "tracker"},
    {"register_domain", Kind::Text, "tracker"},
    {"wechat_domain", Kind::Text, "tracker"},
    {"web_key", Kind::Secret, ""},
    {"map_access_key", Kind::Secret, ""},
    {"merchant_partner", Kind::Text, "", 0, 0, &kPartner},
    {"merchant_seller", Kind::Text, ""},
    {"merchant_show_url", Kind::Text, ""},
    {"merchant_private_key_file", Kind::Text, ""},
    {"merchant_private_key", Kind::Secret, ""},
    {"payment_kit_public_key_file", Kind::Text, ""},
    {"payment_kit_outcome", Kind::Text, "9000", 0, 0, &kPaymentOutcome},
    {"http_connect_timeout", Kind::Seconds, "30", 1, kDay},
    {"http_inactivity_timeout", Kind::Seconds, "60", 1, kDay},
    {"http_request_deadline", Kind::Seconds, "120", 1, kDay},
    {"http_answer_limit", Kind::Bytes, "33554432", 1024, 1024 * 1024 * 1024},
    // Larger than any phone's photo; the most is the largest picture that can be drawn at all.
    {"picture_pixel_limit", Kind::Pixels, "40000000", 1024, 32767LL * 32767},
    {"phone_location", Kind::Text, "22.5431,113.9364", 0, 0, &kPosition},
    {"screen_scale", Kind::Text, "2", 0, 0, &kScale},
    {"shell_clock", Kind::Text, "real", 0, 0, &kClock},
}};

// An exact, case-sensitive lookup that gives nullptr for an unknown name.
const Settings::Definition* find(std::string_view name) {
    auto it = std::find_if(kDefinitions.begin(), kDefinitions.end(), [name](const auto& d) { return d.name == name; });
    return it == kDefinitions.end() ? nullptr : &*it;
}

bool isNumber(Kind kind) { return kind == Kind::Seconds || kind == Kind::Bytes || kind == Kind::Pixels; }

std::string_view unitOf(Kind kind) {
    switch (kind) {
        case Kind::Bytes: return "bytes";
        case Kind::Pixels: return "pixels";
        default: return "seconds";
    }
}

// Whole numbers only: "30s", "1.5", "+30" and overflowing text all fail. A number outside least to
// most also fails, for example "0" for http_connect_timeout, whose least is 1.
std::optional<long long> parseNumber(const Settings::Definition& d, std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < d.least || value > d.most) return std::nullopt;
    return value;
}

// What a setting takes and what becomes of a value it does not, for the log line that refuses one.
std::string refusal(const Settings::Definition& d) {
    // For example, http_connect_timeout gives "http_connect_timeout needs a whole number of
    // seconds from 1 to 86400; ignored". A text setting reaches this only when it has a rule,
    // since text without a rule is always taken.
    if (d.rule) return std::string(d.name) + " needs " + std::string(d.rule->takes) + "; " + std::string(d.rule->effect);
    return std::string(d.name) + " needs a whole number of " + std::string(unitOf(d.kind)) + " from " +
           std::to_string(d.least) + " to " + std::to_string(d.most) + "; ignored";
}

std::string_view trim(std::string_view text) {
    // Only space, tab and carriage return count as blanks, so a CRLF line loses its CR.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A number setting of the kind; 0, logged, for another name.
long long numberOf(const std::map<std::string, std::string, std::less<>>& values, std::string_view name, Kind kind) {
    const auto* d = find(name);
    if (!d || d->kind != kind) {
        log("settings: '" + std::string(name) + "' is not a " + std::string(unitOf(kind)) + " setting");
        return 0;
    }
    // The unwrap cannot fail: the name was found with the right kind, and the stored value passed
    // the same bounds check.
    return *parseNumber(*d, values.find(name)->second);
}

}  // namespace

std::string Settings::environmentName(std::string_view name) {
    std::string upper = "TRACKER_";
    // For example, "http_connect_timeout" becomes "TRACKER_HTTP_CONNECT_TIMEOUT". The unsigned
    // char cast keeps toupper defined for bytes above 127.
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::span<const Settings::Definition> Settings::definitions() { return kDefinitions; }

Settings::Settings() {
    // Every known name gets an entry, so values_.find(name) for a found definition never gives
    // end().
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

void Settings::readFile(const std::filesystem::path& file) {
    // Anyone who may write it could send the program, and its secrets, to a service of theirs.
    auto read = ConfigFile::readTrusted(file);
    if (const auto* refusal = std::get_if<ConfigFile::Refusal>(&read)) {
        // A missing file is normal and stays quiet. Any other refusal drops the whole file, and
        // the fallbacks stay.
        if (*refusal != ConfigFile::Refusal::Missing) {
            log("settings: " + file.string() + " " + std::string(ConfigFile::describe(*refusal)) + "; not used");
        }
        return;
    }
    const auto& content = std::get<ConfigFile::Content>(read);
    readLines(file, content.text, content.othersCanRead);
}

// Complaints name the line and the setting, never the value: the line may hold a secret.
void Settings::readLines(const std::filesystem::path& file, const std::string& text, bool othersCanRead) {
    std::istringstream lines(text);
    std::string line;
    bool holdsSecret = false;
    // Counts every line, blank and comment lines too, so the logged positions match the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        const auto where = file.string() + ":" + std::to_string(number);
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            log("settings: " + where + " is not a 'name = value' line, ignored");
            continue;
        }
        const auto* d = find(trim(content.substr(0, equals)));
        // Only a known name is repeated: an unknown one may be a pasted key with '=' padding.
        if (!d) {
            log("settings: " + where + " names no known setting; ignored");
        } else if (setFrom(*d, std::string(trim(content.substr(equals + 1))), where)) {
            holdsSecret = holdsSecret || d->kind == Kind::Secret;
        }
    }
    // Warned once, after all lines, and only when an accepted secret came from a file others can
    // read.
    if (holdsSecret && othersCanRead) {
        log("settings: " + ConfigFile::readableSecretWarning(file));
    }
}

// Trimmed as the file's values are, but a secret: it is compared byte for byte with the service's,
// and the environment is the one place that can give it exactly.
void Settings::readEnvironment(const Environment& env) {
    for (const auto& d : kDefinitions) {
        const auto variable = environmentName(d.name);
        const auto value = env(variable);
        // Only an absent variable is skipped. One that is set but empty is applied and checked
        // like any other value.
        if (!value) continue;
        const auto trimmed = trim(*value);
        if (d.kind != Kind::Secret) {
            setFrom(d, std::string(trimmed), variable);
            continue;
        }
        if (trimmed.size() != value->size()) log("settings: " + variable + " has blanks at its ends; taken as given");
        setFrom(d, *value, variable);
    }
}

// On refusal, a rule setting takes the rule's refusal value, dropping what the file gave. A number
// setting keeps its earlier value: a file's http_connect_timeout = 45 survives
// TRACKER_HTTP_CONNECT_TIMEOUT=0.
bool Settings::setFrom(const Definition& d, std::string value, const std::string& where) {
    if (set(d.name, std::move(value))) return true;
    if (d.rule) values_.find(d.name)->second = d.rule->refusedAs;
    log("settings: " + where + ": " + refusal(d));
    return false;
}

std::string Settings::value(std::string_view name) const {
    const auto* d = find(name);
    // Secrets are kept out of plain strings and are read only through secret().
    if (!d || d->kind == Kind::Secret) {
        log("settings: '" + std::string(name) + "' is not a plain setting");
        return {};
    }
    return values_.find(name)->second;
}

std::chrono::seconds Settings::seconds(std::string_view name) const {
    return std::chrono::seconds(numberOf(values_, name, Kind::Seconds));
}

std::size_t Settings::bytes(std::string_view name) const {
    return static_cast<std::size_t>(numberOf(values_, name, Kind::Bytes));
}

std::size_t Settings::pixels(std::string_view name) const {
    return static_cast<std::size_t>(numberOf(values_, name, Kind::Pixels));
}

bool Settings::holds(std::string_view name) const {
    const auto it = values_.find(name);
    // Works for every kind, secrets included, without handing out the value. Gives false for an
    // unknown name or an empty value.
    return it != values_.end() && !it->second.empty();
}

Secret Settings::secret(std::string_view name) const {
    const auto* d = find(name);
    if (!d || d->kind != Kind::Secret) {
        log("settings: '" + std::string(name) + "' is not a secret setting");
        return {};
    }
    const auto& value = values_.find(name)->second;
    // Only an empty merchant_private_key turns to the file named by merchant_private_key_file,
    // read as a private key. An unreadable file gives an empty Secret, as does any other unset
    // secret.
    if (!value.empty() || name != "merchant_private_key") return Secret(value);
    auto pem = readKeyFile(values_.find("merchant_private_key_file")->second, KeyFileKind::Private);
    if (!pem) return {};
    return Secret(std::move(*pem));
}

bool Settings::set(std::string_view name, std::string value) {
    const auto* d = find(name);
    if (!d) return false;
    // Unknown names, unparsable or out-of-range numbers, and values a rule refuses are all
    // rejected, leaving the stored value as it was. Text without a rule is always taken.
    if (isNumber(d->kind) && !parseNumber(*d, value)) return false;
    if (d->rule && !d->rule->accepts(value)) return false;
    values_.find(name)->second = std::move(value);
    return true;
}

namespace {
constinit Seam<const Settings> seam;
}

const Settings& settings() {
    // Loaded on the first call and never read again, so later changes to the file or the
    // environment are not seen unless installSettings() replaces the instance.
    return seam.get([] { return std::make_shared<const Settings>(Settings::load()); });
}

void installSettings(Settings values) { seam.install(std::make_shared<const Settings>(std::move(values))); }

}  // namespace platform
