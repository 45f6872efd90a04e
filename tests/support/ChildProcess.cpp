#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace support {

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const Streams& streams, Group group) {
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
    if (group == Group::own) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    started_ = failure == 0 && pid > 0;
    if (started_) {
        pid_ = pid;
        leadsGroup_ = group == Group::own;
    } else {
        ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(failure);
    }
}

ChildProcess::~ChildProcess() {
    if (leadsGroup_ ? signalGroup(SIGKILL) : signal(SIGKILL)) exitStatus();
}

bool ChildProcess::signal(int number) const {
    if (!started_ || reaped_ || pid_ <= 0) return false;
    return ::kill(pid_, number) == 0;
}

bool ChildProcess::signalGroup(int number) const {
    if (!leadsGroup_ || !started_ || reaped_ || pid_ <= 0) return false;
    return ::kill(-pid_, number) == 0;
}

int ChildProcess::exitStatus() {
    if (!started_ || reaped_) return exitStatus_;
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    reaped_ = true;
    if (got == pid_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitStatus_;
}

}  // namespace support
