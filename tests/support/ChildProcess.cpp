/*
 * Starts a test's child program with posix_spawn and keeps its pid only while it is ours: signals,
 * /proc reads and the wait each first check that the child started and has not been reaped. The
 * destructor kills a child that still runs, with its whole group when it leads one, and reaps it,
 * so no child outlives its test.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

namespace support {

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const Streams& streams, Group group) {
    // argv and envp point into the local copies `words` and `texts`, which must outlive the
    // posix_spawn call; argv[0] is the path.
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> texts = environment;
    std::vector<char*> envp;
    for (auto& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams) streams(actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With pgroup 0 the child's group id is its own pid, and SETSID makes it lead a new session
    // and group. In both cases it leads a group, which `leadsGroup_` records.
    if (group == Group::own) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    } else if (group == Group::session) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    }
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so strerror takes `failure`.
    started_ = failure == 0 && pid > 0;
    if (started_) {
        pid_ = pid;
        leadsGroup_ = group != Group::test;
    } else {
        ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(failure);
    }
}

ChildProcess::~ChildProcess() {
    // The child is waited for only when the kill was sent; one never started or already reaped is
    // left alone.
    if (leadsGroup_ ? signalGroup(SIGKILL) : signal(SIGKILL)) exitStatus();
}

bool ChildProcess::signal(int number) const {
    if (!started_ || reaped_ || pid_ <= 0) return false;
    return ::kill(pid_, number) == 0;
}

bool ChildProcess::signalGroup(int number) const {
    if (!leadsGroup_ || !started_ || reaped_ || pid_ <= 0) return false;
    // A negative pid sends the signal to every process in the group whose id is `pid_`.
    return ::kill(-pid_, number) == 0;
}

std::string ChildProcess::waitChannel() const {
    if (!started_ || reaped_ || pid_ <= 0) return {};
    std::string channel;
    std::getline(std::ifstream("/proc/" + std::to_string(pid_) + "/wchan"), channel);
    return channel;
}

bool ChildProcess::signalPending(int number) const {
    if (!started_ || reaped_ || pid_ <= 0) return false;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // ShdPnd is a hexadecimal mask of the signals pending for the whole process, where signal
        // n is bit n-1. For example, SIGINT (2) is bit 1.
        if (line.starts_with("ShdPnd:")) return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1;
    }
    return false;
}

int ChildProcess::exitStatus() {
    if (!started_ || reaped_) return exitStatus_;
    int status = 0;
    pid_t got = 0;
    // The wait is retried when a signal interrupts it.
    do {
        got = ::waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    // The child is marked reaped even when waitpid failed, so its pid is never used again, and the
    // status then stays -1. A child ended by SIGKILL (9) gives 137.
    reaped_ = true;
    if (got == pid_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitStatus_;
}

}  // namespace support
