#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StandinServiceFixture.h"

extern char** environ;

namespace tracker::testing {
namespace {

namespace fs = std::filesystem;

// The device list as a person uses it: the program of this build run with a piped script, against
// the stand-in service of this test, with a configuration folder of its own.
class DeviceListAgainstStandinServiceTest : public StandinServiceFixture {
protected:
    static fs::path program() {
        return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tracker";
    }

    // The transcript the program prints for the script.
    std::string runScript(const std::string& script) {
        const fs::path folder = fs::path(::testing::TempDir()) / ("tracker-list-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        std::ofstream(folder / "script") << script;

        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        std::vector<std::string> texts;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            if (!text.starts_with("TRACKER_")) texts.push_back(std::move(text));
        }
        if (const char* resources = std::getenv("TRACKER_RESOURCES")) {
            texts.push_back(std::string("TRACKER_RESOURCES=") + resources);
        }
        texts.push_back("TRACKER_CONFIG_DIR=" + (folder / "config").string());
        texts.push_back("TRACKER_SERVICE_HOST=" + host);
        texts.push_back("TRACKER_SOAP_URL=http://" + host);
        texts.push_back("TRACKER_TIME_SERVER_URL=http://" + host + "/");
        texts.push_back(std::string("TRACKER_WEB_KEY=") + kWebKey);
        std::vector<char*> envp;
        for (auto& text : texts) envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (folder / "script").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string path = program().string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        exitCode = -1;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::stringstream out;
        out << std::ifstream(folder / "out").rdbuf();
        fs::remove_all(folder);
        return out.str();
    }

    // The part of the transcript from the echoed command up to the next command.
    static std::string after(const std::string& transcript, const std::string& command) {
        const auto start = transcript.find("> " + command + "\n");
        if (start == std::string::npos) return {};
        const auto end = transcript.find("\n> ", start + 1);
        return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    int exitCode = -1;
};

TEST_F(DeviceListAgainstStandinServiceTest, ShowsTheDemoFleetThenRefreshesAndLoadsMore) {
    ASSERT_TRUE(fs::exists(program())) << program();
    const std::string transcript = runScript(
        "type 请输入账号 demo\n"
        "type 请输入密码 demo123\n"
        "tap 登录45.png\n"
        "wait 2\n"
        "show\n"
        "pull\n"
        "wait 4\n"
        "more\n"
        "wait 4\n");
    EXPECT_EQ(exitCode, 0) << transcript;

    // More than five devices: the login opens the list, one row per device with its icon.
    const std::string login = after(transcript, "wait 2");
    EXPECT_NE(login.find("[LogonVC > HomeVC]"), std::string::npos) << transcript;
    EXPECT_NE(login.find("banner (info): 列表加载成功"), std::string::npos) << transcript;
    const std::string rows = after(transcript, "show");
    EXPECT_NE(rows.find("row 0.7:"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("row 0.8:"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image greenRightCar@2x.png> | 奥迪A6 | 广东省深圳市南山区科技园"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image 1h.png> | 货车一号 | 潜伏未定位"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<image grayRightCar@2x.png> | 旧车 | 设备已过期"), std::string::npos) << rows;

    // The pull's request goes two seconds later and its answer replaces the list.
    const std::string pull = after(transcript, "pull");
    EXPECT_EQ(pull.find("banner"), std::string::npos) << pull;
    EXPECT_NE(after(transcript, "wait 4").find("banner (info): 列表加载成功"), std::string::npos) << transcript;

    // Loading more finds no further device.
    const auto more = transcript.find("> more\n");
    ASSERT_NE(more, std::string::npos);
    EXPECT_NE(transcript.find("banner (info): 已显示全部设备", more), std::string::npos) << transcript;
}

}  // namespace
}  // namespace tracker::testing
