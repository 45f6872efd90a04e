#include "platform/core/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <string_view>

#include "TempFolder.h"
#include "platform/core/ConfigDirectory.h"
#include "platform/core/LogCapture.h"

using platform::Settings;
using namespace std::chrono_literals;

namespace {

template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) { out << value; };
static_assert(!std::is_convertible_v<platform::Secret, std::string>);
static_assert(!std::is_convertible_v<platform::Secret, std::string_view>);
static_assert(!std::is_convertible_v<platform::Secret, const char*>);
static_assert(!Streamable<platform::Secret>);

class SettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::map<std::string, std::string> variables{{"TRACKER_CONFIG_DIR", folder.path().string()}};
    platform::LogCapture log;

    Settings load() {
        return Settings::load([this](const std::string& name) -> std::optional<std::string> {
            auto it = variables.find(name);
            if (it == variables.end()) return std::nullopt;
            return it->second;
        });
    }
    void writeSettings(const std::string& content) { writeFile(Settings::fileIn(folder.path()), content); }
};

TEST_F(SettingsTest, FileOverridesDefaultsAndEnvironmentOverridesFile) {
    writeSettings(
        "# local service\n"
        "\n"
        "  service_host   =  10.1.2.3:81  \r\n"
        "soap_url = http://soap.test\n"
        "time_server_url = http://time.test/#frag=1\n"
        "login_domain =\n"
        "no equals sign here\n"
        "unknown_name = 1\n"
        "http_connect_timeout = soon\n"
        "http_inactivity_timeout = 90\n");
    variables["TRACKER_SOAP_URL"] = "http://soap.env";
    variables["TRACKER_HTTP_CONNECT_TIMEOUT"] = "12";

    const Settings s = load();
    EXPECT_EQ(s.value("service_host"), "10.1.2.3:81");
    EXPECT_EQ(s.value("soap_url"), "http://soap.env");
    EXPECT_EQ(s.value("time_server_url"), "http://time.test/#frag=1");
    EXPECT_EQ(s.value("login_domain"), "");
    EXPECT_EQ(s.value("service_namespace"), "http://tempuri.org/");  // default untouched
    EXPECT_EQ(s.seconds("http_connect_timeout"), 12s);
    EXPECT_EQ(s.seconds("http_inactivity_timeout"), 90s);
    EXPECT_EQ(log.lines().size(), 3u);  // the three bad lines, each reported
}

TEST_F(SettingsTest, EverySettingHasItsOwnEnvironmentVariable) {
    for (const auto& d : Settings::definitions()) {
        std::string upper;
        for (char c : d.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        variables["TRACKER_" + upper] = d.kind == Settings::Kind::Seconds ? "7" : "from-env-" + std::string(d.name);
    }
    const Settings s = load();
    for (const auto& d : Settings::definitions()) {
        SCOPED_TRACE(std::string(d.name));
        switch (d.kind) {
        case Settings::Kind::Text: EXPECT_EQ(s.value(d.name), "from-env-" + std::string(d.name)); break;
        case Settings::Kind::Seconds: EXPECT_EQ(s.seconds(d.name), 7s); break;
        case Settings::Kind::Secret: EXPECT_EQ(s.secret(d.name).reveal(), "from-env-" + std::string(d.name)); break;
        }
    }
}

TEST_F(SettingsTest, BadNumbersKeepTheDefault) {
    variables["TRACKER_HTTP_CONNECT_TIMEOUT"] = "30s";
    Settings s = load();
    EXPECT_EQ(s.seconds("http_connect_timeout"), 30s);
    EXPECT_FALSE(s.set("http_inactivity_timeout", ""));
    EXPECT_FALSE(s.set("no_such_setting", "x"));
    EXPECT_EQ(s.seconds("http_inactivity_timeout"), 60s);
    EXPECT_EQ(s.seconds("service_utc_offset"), 8h);
}

TEST_F(SettingsTest, SecretsHaveNoDefaultAndComeOnlyAsSecrets) {
    Settings s;
    for (const auto& d : Settings::definitions()) {
        if (d.kind == Settings::Kind::Secret) {
            EXPECT_TRUE(s.secret(d.name).empty()) << d.name;
        }
    }
    s.set("web_key", "0123456789abcdefghij");
    EXPECT_EQ(s.value("web_key"), "");
    EXPECT_TRUE(s.secret("service_host").empty());
    EXPECT_EQ(s.secret("web_key").reveal(), "0123456789abcdefghij");
}

TEST_F(SettingsTest, MerchantKeyIsReadFromThePemFileNamedBySetting) {
    const std::string pem = "-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----\n";
    writeFile(folder / "merchant.pem", pem);
    Settings s;
    EXPECT_TRUE(s.secret("merchant_private_key").empty());
    s.set("merchant_private_key_file", (folder / "merchant.pem").string());
    EXPECT_EQ(s.secret("merchant_private_key").reveal(), pem);

    s.set("merchant_private_key_file", (folder / "missing.pem").string());
    EXPECT_TRUE(s.secret("merchant_private_key").empty());
    EXPECT_EQ(log.text().find("MIIB"), std::string::npos);
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
    writeSettings(
        "web_key = FILESECRET0123456789\n"
        "FILESECRET-on-its-own\n"
        "FILESECRETBASE64AAA==\n"
        "web_key FILESECRET without equals\n"
        "map_access_key = FILESECRET-map\n");
    variables["TRACKER_MAP_ACCESS_KEY"] = "ENVSECRET-map";
    const Settings s = load();
    s.value("web_key");
    s.value("map_access_key");
    s.seconds("web_key");

    EXPECT_GE(log.lines().size(), 3u);
    EXPECT_EQ(log.text().find("SECRET"), std::string::npos) << log.text();
    EXPECT_EQ(s.secret("map_access_key").reveal(), "ENVSECRET-map");
}

TEST(ConfigDirectory, FollowsTheOverrideThenXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {{{"TRACKER_CONFIG_DIR", "/cfg"}, {"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/cfg"},
        {{{"TRACKER_CONFIG_DIR", ""}, {"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/tracker"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/tracker"},
    };
    for (const auto& c : cases) {
        const auto dir = platform::configDirectory([&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(dir, c.expected);
    }
}

TEST(SettingsReadme, ListsEverySetting) {
    const char* resources = std::getenv("TRACKER_RESOURCES");
    ASSERT_NE(resources, nullptr);
    const std::string readme = readFile(std::filesystem::path(resources).parent_path() / "README.md");
    for (const auto& d : Settings::definitions()) {
        std::string quoted = "`";
        quoted.append(d.name).append("`");
        const bool listed = readme.find(quoted) != std::string::npos;
        EXPECT_TRUE(listed) << "README.md does not list " << d.name;
    }
}

}  // namespace
