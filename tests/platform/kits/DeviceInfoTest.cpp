#include "platform/kits/DeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace platform::kits {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceInfo, PreferredLanguagesFromTheLocaleVariables) {
    struct Case {
        std::optional<std::string> language, lcAll, lang;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"zh_CN:en_US", "de_DE.UTF-8", "fr_FR", {"zh-CN", "en-US"}},
        {std::nullopt, "zh_TW.UTF-8@x", "fr_FR", {"zh-TW"}},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", {"ja-JP"}},
        {std::nullopt, std::nullopt, "C.UTF-8", {"en"}},
        {"", std::nullopt, std::nullopt, {"en"}},
    };
    for (const auto& c : cases) {
        ScopedEnvironment env({{"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", std::nullopt}, {"LANG", c.lang}});
        EXPECT_EQ(SystemDeviceInfo().preferredLanguages(), c.expected);
    }
}

TEST(DeviceInfo, HomeFolderOrder) {
    {
        ScopedEnvironment env({{"TRACKER_HOME", "/srv/t"}, {"XDG_DATA_HOME", "/x"}});
        EXPECT_EQ(SystemDeviceInfo().homeFolder(), "/srv/t");
    }
    {
        ScopedEnvironment env({{"TRACKER_HOME", std::nullopt}, {"XDG_DATA_HOME", "/x"}});
        EXPECT_EQ(SystemDeviceInfo().homeFolder(), "/x/tracker");
    }
    {
        ScopedEnvironment env({{"TRACKER_HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", "/home/u"}});
        EXPECT_EQ(SystemDeviceInfo().homeFolder(), "/home/u/.local/share/tracker");
    }
    {
        ScopedEnvironment env({{"TRACKER_HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt},
                               {"TRACKER_CONFIG_DIR", "/cfg/own"}});
        EXPECT_EQ(SystemDeviceInfo().homeFolder(), "/cfg/own");
    }
}

TEST(DeviceInfo, InterfacesIncludeTheLoopbackWithItsAddress) {
    const auto interfaces = SystemDeviceInfo().networkInterfaces();
    const auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.loopback; });
    ASSERT_NE(lo, interfaces.end());
    EXPECT_EQ(lo->ipv4, "127.0.0.1");
    EXPECT_FALSE(SystemDeviceInfo().hardwareModel().empty());
}

TEST(DeviceInfo, InstalledFactsReplaceTheSystemOnes) {
    auto fixed = std::make_shared<FixedDeviceInfo>();
    fixed->model = "iPad1,1";
    installDeviceInfo(fixed);
    EXPECT_EQ(deviceInfo().hardwareModel(), "iPad1,1");
    installDeviceInfo(nullptr);
    EXPECT_NE(dynamic_cast<SystemDeviceInfo*>(&deviceInfo()), nullptr);
}

}  // namespace
}  // namespace platform::kits
