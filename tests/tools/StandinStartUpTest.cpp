#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The stand-in of this build.
fs::path standin() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tracker-standin";
}

// A port file it cannot write (here in a folder that does not exist; as well when no file may be
// opened) ends it with a clear message, rather than serve a port nobody learns.
TEST(StandinStartUp, APortFileThatCannotBeWrittenEndsItWithAClearMessage) {
    ASSERT_TRUE(fs::exists(standin())) << standin();
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    const fs::path portFile = folder / "missing" / "port";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);

    // The time-out ends a stand-in that serves on regardless, which fails the test.
    support::ChildProcess child("/usr/bin/timeout", {"10", standin().string(), "--port-file", portFile.string()},
                                environment, [&](posix_spawn_file_actions_t& actions) {
                                    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                                                     (folder / "err").c_str(),
                                                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                });
    EXPECT_EQ(child.exitStatus(), 1);
    std::stringstream err;
    err << std::ifstream(folder / "err").rdbuf();
    EXPECT_NE(err.str().find("tracker-standin: could not write the port file " + portFile.string() +
                             ": No such file or directory\n"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("serving on"), std::string::npos) << err.str();
}

}  // namespace
