/*
 * Runs a program under test with its standard input from an InputPipe, and its standard error, and
 * by default its standard output, into a pipe. A reader thread drains that pipe into a string
 * under a mutex and wakes waiters through a condition variable. Tests wait on that output with
 * until, says and outputCloses, each for at most a minute. Destruction closes the input, kills and
 * reaps the child, then joins the reader.
 */
#include "support/RunningProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace support {

// The pipe is made first and handed to the private constructor, so both of its ends are known
// while the child is built.
RunningProgram::RunningProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, ChildProcess::Group group,
                               int standardOutput)
    : RunningProgram(executable, arguments, environment, group, standardOutput, outputPipe()) {}

RunningProgram::RunningProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, ChildProcess::Group group,
                               int standardOutput, OutputPipe out)
    : child_(std::make_unique<ChildProcess>(
          executable.string(), arguments, environment,
          [&](posix_spawn_file_actions_t& actions) {
              // These actions run in the child. The pipe's ends are O_CLOEXEC, so after exec only
              // the dup2 copies stay open there. `input_` is declared before `child_`, so it
              // already exists here.
              posix_spawn_file_actions_adddup2(&actions, input_.reading(), STDIN_FILENO);
              posix_spawn_file_actions_adddup2(&actions, standardOutput >= 0 ? standardOutput : out.writing,
                                               STDOUT_FILENO);
              posix_spawn_file_actions_adddup2(&actions, out.writing, STDERR_FILENO);
          },
          group)) {
    // The parent closes its writing end so that the reader sees end of file once the child, and
    // any children of its own, have closed theirs.
    close(out.writing);
    reader_ = std::thread([this, from = out.reading] {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = read(from, chunk, sizeof chunk)) > 0) {
            std::lock_guard lock(mutex_);
            output_.append(chunk, static_cast<std::size_t>(got));
            arrived_.notify_all();
        }
        close(from);
        // `closed_` is set under the lock, and waiters are woken, so outputCloses sees it.
        std::lock_guard lock(mutex_);
        closed_ = true;
        arrived_.notify_all();
    });
}

RunningProgram::~RunningProgram() {
    input_.closeWriting();
    // Killing and reaping the child before the join lets its ends of the pipe close, so the
    // reader's read can end.
    child_.reset();
    reader_.join();
}

RunningProgram::OutputPipe RunningProgram::outputPipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    return {ends[0], ends[1]};
}

void RunningProgram::signal(int number) const { EXPECT_TRUE(child_->signal(number)) << "the program does not run"; }

void RunningProgram::signalGroup(int number) const {
    EXPECT_TRUE(child_->signalGroup(number)) << "the program does not run, or leads no group";
}

bool RunningProgram::signalTaken(int number) {
    signal(number);
    // This is also true once the child is gone, since signalPending is then false.
    return until([&](const std::string&) { return !child_->signalPending(number); });
}

bool RunningProgram::until(const std::function<bool(const std::string& output)>& done) {
    std::unique_lock lock(mutex_);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // `done` runs with `mutex_` held, so it must not call output(), which would lock the same
    // mutex again.
    while (!done(output_)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // The bounded wait makes conditions that no output announces, such as a pending signal,
        // get looked at again every 50 ms.
        arrived_.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

bool RunningProgram::says(const std::string& text) {
    return until([&](const std::string& output) { return output.find(text) != std::string::npos; });
}

bool RunningProgram::outputCloses() {
    return until([&](const std::string&) { return closed_; });
}

std::string RunningProgram::output() {
    std::lock_guard lock(mutex_);
    return output_;
}

}  // namespace support
