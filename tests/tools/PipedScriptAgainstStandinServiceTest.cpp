#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StandinServiceFixture.h"

extern char** environ;

namespace tracker::testing {
namespace {

namespace fs = std::filesystem;

// The program as a person runs it with a piped script: the tracker binary of this build, its
// standard input a script, pointed at the stand-in service of this test.
class PipedScriptAgainstStandinServiceTest : public StandinServiceFixture {
protected:
    struct Run {
        int exitCode = -1;
        std::string output;
    };

    static fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tracker"; }

    Run runScript(const std::string& script) {
        const fs::path folder = fs::path(::testing::TempDir()) /
                                ("tracker-piped-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        std::ofstream(folder / "script") << script;

        std::map<std::string, std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            const auto eq = text.find('=');
            if (eq != std::string::npos && !text.starts_with("TRACKER_")) env[text.substr(0, eq)] = text.substr(eq + 1);
        }
        if (const char* resources = std::getenv("TRACKER_RESOURCES")) env["TRACKER_RESOURCES"] = resources;
        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        env["TRACKER_CONFIG_DIR"] = (folder / "config").string();
        env["TRACKER_SERVICE_HOST"] = host;
        env["TRACKER_SOAP_URL"] = "http://" + host;
        env["TRACKER_TIME_SERVER_URL"] = "http://" + host + "/";
        env["TRACKER_WEB_KEY"] = kWebKey;
        std::vector<std::string> texts;
        for (const auto& [name, value] : env) texts.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& text : texts) envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (folder / "script").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string path = program().string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        Run run;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::stringstream out;
        out << std::ifstream(folder / "out").rdbuf();
        run.output = out.str();
        return run;
    }
};

TEST_F(PipedScriptAgainstStandinServiceTest, AScriptLogsInAndShowsTheNextScreen) {
    ASSERT_TRUE(fs::exists(program())) << program();
    const Run run = runScript(
        "# log in to the demo account\n"
        "type 请输入账号 demo\n"
        "type 请输入密码 demo123\n"
        "tap 登录45.png\n"
        "wait 1\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The login screen first, then the commands as a transcript, then the list.
    EXPECT_EQ(run.output.find("field:  (placeholder 请输入账号)"), run.output.find("field:"));
    EXPECT_NE(run.output.find("> tap 登录45.png"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, AWrongPasswordStaysOnTheLoginScreen) {
    const Run run = runScript("type 请输入账号 demo\ntype 请输入密码 nope1\ntap 登录45.png\nwait 1\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("用户名或密码错误！"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HomeVC"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tracker::testing
