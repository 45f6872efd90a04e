#include "platform/core/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "support/TempFolder.h"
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
    support::TempFolder folder;
    std::map<std::string, std::string> variables{{"TRACKER_CONFIG_DIR", folder.path().string()}};
    platform::LogCapture log;

    Settings load() {
        return Settings::load([this](const std::string& name) -> std::optional<std::string> {
            auto it = variables.find(name);
            if (it == variables.end()) return std::nullopt;
            return it->second;
        });
    }
    void writeSettings(const std::string& content) { support::writeFile(Settings::fileIn(folder.path()), content); }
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
    // Those that take only some values get one of them.
    const std::map<std::string_view, std::string> taken{{"merchant_partner", "2088000000000001"},
                                                         {"payment_kit_outcome", "6001"},
                                                         {"phone_location", "-33.86,151.2"},
                                                  {"screen_scale", "1.5"},
                                                  {"shell_clock", "manual"}};
    const auto textOf = [&](std::string_view name) {
        const auto it = taken.find(name);
        return it == taken.end() ? "from-env-" + std::string(name) : it->second;
    };
    for (const auto& d : Settings::definitions()) {
        std::string upper;
        for (char c : d.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool number = d.kind == Settings::Kind::Seconds || d.kind == Settings::Kind::Bytes ||
                            d.kind == Settings::Kind::Pixels;
        variables["TRACKER_" + upper] = number ? std::to_string(d.most) : textOf(d.name);
    }
    const Settings s = load();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    for (const auto& d : Settings::definitions()) {
        SCOPED_TRACE(std::string(d.name));
        switch (d.kind) {
        case Settings::Kind::Text: EXPECT_EQ(s.value(d.name), textOf(d.name)); break;
        case Settings::Kind::Seconds: EXPECT_EQ(s.seconds(d.name).count(), d.most); break;
        case Settings::Kind::Bytes: EXPECT_EQ(s.bytes(d.name), static_cast<std::size_t>(d.most)); break;
        case Settings::Kind::Pixels: EXPECT_EQ(s.pixels(d.name), static_cast<std::size_t>(d.most)); break;
        case Settings::Kind::Secret: EXPECT_EQ(s.secret(d.name).reveal(), "from-env-" + std::string(d.name)); break;
        }
    }
}

TEST_F(SettingsTest, NumbersOutOfRangeAreReportedByLineAndKeepTheDefault) {
    struct Case {
        std::string name;
        std::string value;
    };
    const Case cases[] = {
        {"http_inactivity_timeout", "9223372037"},  // seconds past what a clock's nanoseconds hold
        {"http_inactivity_timeout", "-1"},
        {"http_inactivity_timeout", "0"},
        {"http_connect_timeout", "86401"},
        {"http_request_deadline", "99999999999999999999"},
        {"http_request_deadline", "1e3"},
        {"http_request_deadline", "30s"},
        {"http_request_deadline", ""},
        {"service_utc_offset", "-50401"},
        {"http_answer_limit", "1023"},
        {"http_answer_limit", "1073741825"},
        {"http_answer_limit", "-33554432"},
        {"picture_pixel_limit", "1073676290"},
    };
    const Settings defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " = " + c.value);
        writeSettings("# bad line follows\n" + c.name + " = " + c.value + "\n");
        Settings s = load();
        EXPECT_EQ(s.value(c.name), defaults.value(c.name));
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines().back().find("settings.conf:2: " + c.name + " needs a whole number of"),
                  std::string::npos)
            << log.text();

        std::string variable = "TRACKER_";
        for (char ch : c.name) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::filesystem::remove(Settings::fileIn(folder.path()));
        variables[variable] = c.value;
        s = load();
        variables.erase(variable);
        EXPECT_EQ(s.value(c.name), defaults.value(c.name));
        EXPECT_NE(log.lines().back().find(variable + ": " + c.name + " needs"), std::string::npos);
        EXPECT_FALSE(s.set(c.name, c.value));
        log.clear();
    }
    EXPECT_EQ(defaults.seconds("http_request_deadline"), 120s);
    EXPECT_EQ(defaults.bytes("http_answer_limit"), 32u * 1024 * 1024);
    EXPECT_EQ(defaults.seconds("service_utc_offset"), 8h);
    Settings s;
    EXPECT_TRUE(s.set("service_utc_offset", "-18000"));
    EXPECT_EQ(s.seconds("service_utc_offset"), -5h);
    EXPECT_FALSE(s.set("no_such_setting", "x"));
}

// A text setting that takes only some values refuses the others by line or variable, never
// repeating the value, and leaves a value that does nothing: no payment from a typo.
TEST_F(SettingsTest, TextOutsideItsValuesIsReportedAndActsAsNothing) {
    struct Case {
        std::string name;
        std::string value;
        std::string left;
        std::string effect;
    };
    const std::string refused = "every order is refused (4000)";
    const std::string unused = "not used: payment refuses to start";
    const std::string noFix = "the phone has no fix";
    const Case cases[] = {
        {"payment_kit_outcome", "abc", "4000", refused},
        {"payment_kit_outcome", "", "4000", refused},
        {"payment_kit_outcome", "９０００", "4000", refused},
        {"payment_kit_outcome", std::string(100000, '8'), "4000", refused},
        {"merchant_partner", "abc", "", unused},
        {"merchant_partner", "208800000000001", "", unused},
        {"merchant_partner", "20880000000000012", "", unused},
        {"merchant_partner", "2088 00000000001", "", unused},
        {"phone_location", "abc", "", noFix},
        {"phone_location", "95,200", "", noFix},
        {"screen_scale", "5", "2", "the screen keeps a scale of 2"},
        {"screen_scale", "2x", "2", "the screen keeps a scale of 2"},
        {"shell_clock", "manul", "real", "the shell keeps real time"},
    };
    const std::map<std::string, std::string> good{{"payment_kit_outcome", "6001"},
                                                  {"merchant_partner", "2088000000000001"},
                                                  {"phone_location", "-33.86,151.2"},
                                                  {"screen_scale", "1.5"},
                                                  {"shell_clock", "manual"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " = '" + c.value.substr(0, 20) + "'");
        const std::string variable = Settings::environmentName(c.name);
        const std::string needs = c.name + " needs ";
        // Refused in the file, it does not leave the default.
        writeSettings(c.name + " = " + c.value + "\n");
        Settings s = load();
        EXPECT_EQ(s.value(c.name), c.left);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find("settings.conf:1: " + needs), std::string::npos) << log.text();
        EXPECT_TRUE(log.lines()[0].ends_with("; " + c.effect)) << log.text();
        log.clear();
        // Refused in the environment, it does not leave the file's value either.
        writeSettings(c.name + " = " + good.at(c.name) + "\n");
        variables[variable] = c.value;
        s = load();
        variables.erase(variable);
        EXPECT_EQ(s.value(c.name), c.left);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_TRUE(log.lines()[0].starts_with("settings: " + variable + ": " + needs)) << log.text();
        if (!c.value.empty()) {
            EXPECT_EQ(log.text().find(c.value), std::string::npos);
        }
        EXPECT_FALSE(s.set(c.name, c.value));
        log.clear();
    }
    Settings s;
    EXPECT_TRUE(s.set("merchant_partner", ""));
    EXPECT_TRUE(s.set("payment_kit_outcome", "8000"));
}

// The environment's values are trimmed as the file's are; a secret's are not, as the service
// compares it byte for byte, but a secret with blanks at its ends is named.
TEST_F(SettingsTest, EnvironmentValuesAreTrimmedButSecrets) {
    variables["TRACKER_PAYMENT_KIT_OUTCOME"] = " 8000 ";
    variables["TRACKER_MERCHANT_PARTNER"] = "\t2088000000000001\r";
    variables["TRACKER_HTTP_CONNECT_TIMEOUT"] = " 12 ";
    variables["TRACKER_SOAP_URL"] = "  http://soap.env ";
    variables["TRACKER_WEB_KEY"] = " Kx7demo0salt1234abc ";
    const Settings s = load();
    EXPECT_EQ(s.value("payment_kit_outcome"), "8000");
    EXPECT_EQ(s.value("merchant_partner"), "2088000000000001");
    EXPECT_EQ(s.seconds("http_connect_timeout"), 12s);
    EXPECT_EQ(s.value("soap_url"), "http://soap.env");
    EXPECT_EQ(s.secret("web_key").reveal(), " Kx7demo0salt1234abc ");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"settings: TRACKER_WEB_KEY has blanks at its ends; taken as given"});
}

TEST_F(SettingsTest, FileOthersMayWriteIsNotUsedAndOneOthersMayReadWarnsWhenItHoldsASecret) {
    namespace fs = std::filesystem;
    const auto file = Settings::fileIn(folder.path());
    writeSettings("web_key = 0123456789abcdefghij\nservice_host = elsewhere:80\n");
    fs::permissions(file, fs::perms::group_write, fs::perm_options::add);
    Settings s = load();
    EXPECT_TRUE(s.secret("web_key").empty());
    EXPECT_EQ(s.value("service_host"), "127.0.0.1:8080");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "settings: " + file.string() + " can be written by others; not used");
    log.clear();

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    s = load();
    EXPECT_EQ(s.secret("web_key").reveal(), "0123456789abcdefghij");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string() + " holds a secret and others can read it"), std::string::npos);
    log.clear();

    writeSettings("service_host = elsewhere:80\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(load().value("service_host"), "elsewhere:80");
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// Whoever may write the folder may put their own settings.conf there, root's and 0644 or not.
TEST_F(SettingsTest, SettingsFileInAFolderOthersMayWriteIsNotUsed) {
    const auto file = Settings::fileIn(folder.path());
    writeSettings("service_host = elsewhere:80\n");
    ::chmod(file.c_str(), 0644);
    ::chmod(folder.path().c_str(), 01777);
    EXPECT_EQ(load().value("service_host"), "127.0.0.1:8080");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"settings: " + file.string() +
                                                    " is in a folder others can write; not used"});
}

TEST_F(SettingsTest, SettingsFileThatIsNoRegularFileIsRefusedAtOnce) {
    const auto file = Settings::fileIn(folder.path());
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "fifo", file);
    EXPECT_EQ(load().value("service_host"), "127.0.0.1:8080");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "settings: " + file.string() + " is not a regular file; not used");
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
    support::writeFile(folder / "merchant.pem", pem);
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

// A folder that cannot be written is found out without making anything: where it is missing, the
// nearest folder that is there must take it, and a link to nowhere in the way takes none.
TEST(ConfigDirectory, SaysWhyNoFileCanBeWrittenThere) {
    support::TempFolder folder;
    support::writeFile(folder / "file", "");
    std::filesystem::create_directory_symlink(folder / "gone", folder / "dangling");
    const std::string dangling = (folder / "dangling").string() + " is a link to " + (folder / "gone").string() +
                                 ", which does not exist";
    std::filesystem::create_directory(folder / "sealed");
    ::chmod((folder / "sealed").c_str(), 0500);
    struct Case {
        std::filesystem::path path;
        std::optional<std::string> why;
    };
    const Case cases[] = {
        {folder.path(), std::nullopt},
        {folder / "missing" / "tracker", std::nullopt},
        {folder / "file", "Not a directory"},
        {folder / "file" / "tracker", "Not a directory"},
        {folder / "dangling", dangling},
        {folder / "dangling" / "tracker", dangling},
        // Root writes a folder whatever its mode.
        {folder / "sealed" / "tracker", ::geteuid() == 0 ? std::nullopt : std::optional<std::string>("Permission denied")},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::whyUnwritable(c.path), c.why) << c.path;
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST(SettingsReadme, ListsEverySetting) {
    const char* resources = std::getenv("TRACKER_RESOURCES");
    ASSERT_NE(resources, nullptr);
    const std::string readme = support::readFile(std::filesystem::path(resources).parent_path() / "README.md");
    for (const auto& d : Settings::definitions()) {
        std::string quoted = "`";
        quoted.append(d.name).append("`");
        const bool listed = readme.find(quoted) != std::string::npos;
        EXPECT_TRUE(listed) << "README.md does not list " << d.name;
    }
}

}  // namespace
