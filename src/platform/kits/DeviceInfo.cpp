/*
 * Answers the device facts on Linux from environment variables, uname and the interface list of
 * getifaddrs, and keeps the installed DeviceInfo in a seam that tests can replace. The home folder
 * and the languages come from environment variables taken in a fixed order of precedence.
 * Interfaces are grouped by name, one entry per name, filled from both its IPv4 entries and its
 * link-layer entries. deviceInfo makes a SystemDeviceInfo on first use unless another was
 * installed first.
 */
#include "platform/kits/DeviceInfo.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/ConfigDirectory.h"
#include "platform/core/Seam.h"

namespace platform::kits {
namespace {

// An unset variable and one set to the empty string both count as absent, so "LANGUAGE=" falls
// through to the next source.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// "zh_CN.UTF-8@euro" -> "zh-CN"; "C" and "POSIX" name no language.
std::optional<std::string> languageTag(std::string locale) {
    // Cuts at the first '.' or '@', so "de_DE@euro" becomes "de_DE"; when neither is present, npos
    // keeps the whole string.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

constinit Seam<DeviceInfo> seam;

}  // namespace

std::string SystemDeviceInfo::hardwareModel() const {
    utsname name{};
    // When uname fails, the model is the empty string.
    if (uname(&name) != 0) return {};
    return name.machine;
}

std::string SystemDeviceInfo::homeFolder() const {
    if (auto home = environment("TRACKER_HOME")) return *home;
    if (auto data = environment("XDG_DATA_HOME")) return *data + "/tracker";
    if (auto home = environment("HOME")) return *home + "/.local/share/tracker";
    // Never a folder every user shares: the user's own configuration folder.
    return configDirectory().string();
}

std::vector<std::string> SystemDeviceInfo::preferredLanguages() const {
    std::vector<std::string> languages;
    if (auto list = environment("LANGUAGE")) {
        std::size_t from = 0;
        // The test is <= so that the piece after the last colon is read: for "fr:de" (size 5),
        // from goes 0, then 3 (colon clamped to 5 gives "de"), then 6, and the loop ends. Empty
        // pieces, as in "fr::de", give no tag and are skipped.
        while (from <= list->size()) {
            const auto colon = std::min(list->find(':', from), list->size());
            if (auto tag = languageTag(list->substr(from, colon - from))) languages.push_back(*tag);
            from = colon + 1;
        }
    }
    if (languages.empty()) {
        // Only the first variable that is set is used, even when its value names no language
        // ("C"); the loop then stops, so LC_ALL outranks LC_MESSAGES, which outranks LANG.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (auto value = environment(name)) {
                if (auto tag = languageTag(*value)) languages.push_back(*tag);
                break;
            }
        }
    }
    if (languages.empty()) languages.push_back("en");
    return languages;
}

std::vector<NetworkInterface> SystemDeviceInfo::networkInterfaces() const {
    std::vector<NetworkInterface> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    // Returns the entry for the item's name and appends one on first sight, with the loopback flag
    // of that first item. The returned reference is used at once, before the next call, because a
    // later push_back may move the vector's elements.
    auto entryFor = [&found](const ifaddrs* item) -> NetworkInterface& {
        auto it = std::find_if(found.begin(), found.end(),
                               [item](const NetworkInterface& i) { return i.name == item->ifa_name; });
        if (it != found.end()) return *it;
        NetworkInterface fresh;
        fresh.name = item->ifa_name;
        fresh.loopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
        found.push_back(std::move(fresh));
        return found.back();
    };
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        if (item->ifa_addr == nullptr) continue;
        if (item->ifa_addr->sa_family == AF_INET) {
            auto& entry = entryFor(item);
            // Only the first IPv4 address seen for an interface is kept.
            if (entry.ipv4) continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) entry.ipv4 = text;
        } else if (item->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
            // A hardware address of any length other than six bytes is skipped and makes no entry
            // for the interface.
            if (link->sll_halen != 6) continue;
            std::array<std::uint8_t, 6> bytes{};
            std::copy_n(link->sll_addr, 6, bytes.begin());
            entryFor(item).linkAddress = bytes;
        }
    }
    // The list is freed only after every name and address has been copied into found.
    freeifaddrs(list);
    return found;
}

DeviceInfo& deviceInfo() {
    return seam.get([] { return std::make_shared<SystemDeviceInfo>(); });
}

void installDeviceInfo(std::shared_ptr<DeviceInfo> info) { seam.install(std::move(info)); }

}  // namespace platform::kits
