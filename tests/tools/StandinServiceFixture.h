#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/CurlHttp.h"
#include "platform/ui/Window.h"
#include "shell/ManualClockWait.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

extern char** environ;

namespace tracker::testing {

// The stand-in tracking service on 127.0.0.1, the program's settings pointing at it, the libcurl
// transport and a main loop on the real clock, as the program runs, or on a manual clock for a
// console script.
class StandinServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kWebKey = "Kx7demo0salt1234abcd";

    explicit StandinServiceFixture(std::shared_ptr<platform::Clock> clock = std::make_shared<platform::SteadyClock>())
        : loop(std::make_shared<platform::RunLoop>(std::move(clock))) {
        service.serve(server);
        started = server.start();
        platform::installMainLoop(loop);
        platform::installSettings(settingsFor(kWebKey));
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::installKeychain(std::make_shared<platform::MemoryKeychain>());
        auto http = std::make_shared<platform::net::CurlHttp>();
        transport = http;
        platform::net::installHttp(std::move(http));
    }
    ~StandinServiceFixture() override {
        platform::ui::Window::resetKey();
        loop->runUntilIdle();
        platform::net::installHttp(nullptr);
        server.stop();
    }

    void SetUp() override { ASSERT_TRUE(started) << "no loopback port"; }

    platform::Settings settingsFor(const std::string& webKey) const {
        platform::Settings settings;
        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        settings.set("service_host", host);
        settings.set("soap_url", "http://" + host);
        settings.set("time_server_url", "http://" + host + "/");
        settings.set("web_key", webKey);
        return settings;
    }

    // A console shell's wait on the manual clock: the answers in flight first, then time moves.
    shell::ManualClockWait manualShellWait() const {
        return {*loop,
                [transport = transport] {
                    auto http = transport.lock();
                    return http ? http->requestsInFlight() : 0;
                },
                std::chrono::seconds(5)};
    }

    // On the real clock, runs the main loop until `done` holds or five seconds have passed;
    // answers arrive on the loop, so it wakes as soon as one does.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            loop->runFor(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Holds the stand-in's next answer of `method` until the test releases the gate; after the
    // service handled the call (its answer tells the state of then), or before (the state of
    // the moment it is released).
    std::shared_ptr<standin::AnswerGate> holdNext(const std::string& method,
                                                  standin::Moment moment = standin::Moment::AfterHandling) {
        return service.answers().holdNext(method, moment);
    }
    // Runs the main loop until a call waits at the gate.
    bool runUntilHeld(const standin::AnswerGate& gate) {
        return runUntil([&] { return gate.holding(); });
    }
    // Makes the stand-in answer as the command-line option would, e.g. ("--fail", "commYL=drop").
    void answerAs(std::string_view option, std::string_view value) {
        auto rule = standin::AnswerRule::fromOption(option, value);
        ASSERT_TRUE(std::holds_alternative<standin::AnswerRule>(rule)) << option << ' ' << value;
        service.answers().add(std::move(std::get<standin::AnswerRule>(rule)));
    }

    // What the program printed on its standard output, and how it ended.
    struct ProgramRun {
        int exitCode = -1;
        std::string output;
    };

    // The program of this build.
    static std::filesystem::path program() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tracker";
    }

    // The program's environment: `environmentWith` settings pointing at this stand-in service, and
    // then `extra`.
    std::vector<std::string> programEnvironment(const std::filesystem::path& config,
                                                const std::map<std::string, std::string>& extra) const {
        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        std::map<std::string, std::string> settings{{"TRACKER_SERVICE_HOST", host},
                                                    {"TRACKER_SOAP_URL", "http://" + host},
                                                    {"TRACKER_TIME_SERVER_URL", "http://" + host + "/"},
                                                    {"TRACKER_WEB_KEY", kWebKey}};
        for (const auto& [name, value] : extra) settings[name] = value;
        return environmentWith(config, settings);
    }

    // This process's environment less its TRACKER_ settings but the resources, with the
    // configuration folder `config`, the clock a manual one, and then `settings`.
    static std::vector<std::string> environmentWith(const std::filesystem::path& config,
                                                    const std::map<std::string, std::string>& settings) {
        std::map<std::string, std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry;
            const auto eq = text.find('=');
            if (eq != std::string::npos && !text.starts_with("TRACKER_")) env[text.substr(0, eq)] = text.substr(eq + 1);
        }
        if (const char* resources = std::getenv("TRACKER_RESOURCES")) env["TRACKER_RESOURCES"] = resources;
        env["TRACKER_CONFIG_DIR"] = config.string();
        // Scripts wait on a manual clock: no test sleeps through them.
        env["TRACKER_SHELL_CLOCK"] = "manual";
        for (const auto& [name, value] : settings) env[name] = value;
        std::vector<std::string> texts;
        for (const auto& [name, value] : env) texts.push_back(name + "=" + value);
        return texts;
    }

    // Runs the program as a person does with a piped script: the script on its standard input, its
    // settings pointing at this stand-in service and a configuration folder of its own, its clock
    // a manual one (unless the extra environment says otherwise). The output
    // holds standard output and standard error, in the order they were written. `executable` is
    // the program of this build, or a copy of it elsewhere.
    ProgramRun runProgram(const std::string& script, const std::vector<std::string>& arguments = {},
                          const std::map<std::string, std::string>& extraEnvironment = {},
                          const std::filesystem::path& executable = program()) const {
        namespace fs = std::filesystem;
        const support::TempFolder scratch;
        const auto& folder = scratch.path();
        fs::create_directories(folder / "config");
        std::ofstream(folder / "script") << script;

        ProgramRun run;
        support::ChildProcess child(executable.string(), arguments, programEnvironment(folder / "config", extraEnvironment),
                                    [&](posix_spawn_file_actions_t& actions) {
                                        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                                                         (folder / "script").c_str(), O_RDONLY, 0);
                                        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                                                         (folder / "out").c_str(),
                                                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
                                    });
        run.exitCode = child.exitStatus();
        std::stringstream out;
        out << std::ifstream(folder / "out").rdbuf();
        run.output = out.str();
        return run;
    }

    // The script lines that log in on the login screen.
    static std::string loginScript(const std::string& name, const std::string& password) {
        return "type 请输入账号 " + name + "\ntype 请输入密码 " + password + "\ntap 登录45.png\n";
    }

    // The part of a transcript from the echoed command (searched from `from`) up to the next one.
    static std::string after(const std::string& transcript, const std::string& command, std::size_t from = 0) {
        const auto start = transcript.find("> " + command + "\n", from);
        if (start == std::string::npos) return {};
        const auto end = transcript.find("\n> ", start + 1);
        return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    standin::TrackerService service{platform::Secret(kWebKey), "http://tempuri.org/"};
    standin::StandinServer server;
    bool started = false;
    std::shared_ptr<platform::RunLoop> loop;
    // Not held: uninstalling it at the end ends it.
    std::weak_ptr<platform::net::CurlHttp> transport;
};

}  // namespace tracker::testing
