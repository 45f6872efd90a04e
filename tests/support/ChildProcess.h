#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace support {

// A program a test started and still holds. Only this child is ever signalled or waited for:
// once it could not be started, or has been reaped, its pid is nobody's, and kill(-1, ...) would
// reach every process the user may signal. A spawn that fails fails the test.
class ChildProcess {
public:
    // Sets up the child's standard streams before it starts.
    using Streams = std::function<void(posix_spawn_file_actions_t&)>;
    // The test's own process group, or a new one that the child leads, as a terminal's job, or a
    // new session it leads (whose terminal is the first it opens, as a terminal window's shell's).
    enum class Group { test, own, session };

    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const Streams& streams, Group group = Group::test);
    // Kills and reaps the child (with its group, when it leads one) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    // Sends `number` to the child; false, sending nothing, when there is no live child of ours.
    bool signal(int number) const;
    // Sends `number` to the group the child leads, as a terminal does to its foreground job; false,
    // sending nothing, when the child is in the test's group or no live child of ours.
    bool signalGroup(int number) const;
    // Waits for the child's end: its exit code, 128 plus the signal that ended it, or -1 when it
    // never started.
    int exitStatus();
    // What the kernel says the running child waits in (e.g. "anon_pipe_write"); empty when there
    // is no live child of ours.
    std::string waitChannel() const;
    // Whether signal `number` was sent to the live child but not yet taken by it: a second one sent
    // meanwhile would merge with it.
    bool signalPending(int number) const;

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool leadsGroup_ = false;
    bool reaped_ = false;
    int exitStatus_ = -1;
};

}  // namespace support
