#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ProgramEndInput.h"

namespace support {

// A program run as a child process, its input a pipe and its output (standard error too) read as
// it comes, so that a test can signal it at a given step. Its standard output may go elsewhere
// instead (`standardOutput`, a file descriptor), standard error still read.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, ChildProcess::Group group = ChildProcess::Group::test,
                   int standardOutput = -1);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void type(const std::string& lines) { input_.write(lines); }
    // Fail the test, signalling nothing, when the program is not running (or leads no group).
    void signal(int number) const;
    void signalGroup(int number) const;
    // Sends `number`, then waits, as `until` does, until the program has taken it.
    bool signalTaken(int number);
    // Waits until `done` holds, looking again whenever output comes (or every 50 ms), for at most
    // a minute: a sanitized program logs in and opens its screens in seconds.
    bool until(const std::function<bool(const std::string& output)>& done);
    bool says(const std::string& text);
    // Waits, as `until` does, for every writer of the output, the program's children too, to close it.
    bool outputCloses();
    // Waits for the program's end.
    int exitStatus() { return child_->exitStatus(); }
    std::string waitChannel() const { return child_->waitChannel(); }
    std::string output();

private:
    struct OutputPipe {
        int reading = -1;
        int writing = -1;
    };
    static OutputPipe outputPipe();
    RunningProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, ChildProcess::Group group, int standardOutput,
                   OutputPipe out);

    InputPipe input_;
    std::unique_ptr<ChildProcess> child_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string output_;
    bool closed_ = false;
    std::thread reader_;
};

}  // namespace support
