#include "shell/UserFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

using tracker::shell::UserFile;
namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
}

// The bytes of a file written in place of another are never open to more than that file was:
// until they are all in, the file beside is owner-only, and it takes the old mode last. A new
// file is made with the mode the umask leaves, which it keeps.
TEST(UserFileTest, TheFileBesideIsNoMoreOpenThanTheFileItReplaces) {
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    struct Case {
        const char* name;
        mode_t before;  // 0: no file there
        mode_t beside;
        mode_t after;
    };
    const Case cases[] = {
        {"a private file", 0600, 0600, 0600},
        {"a file all may read", 0644, 0600, 0644},
        {"a new file", 0, 0644, 0644},
    };
    const mode_t umaskBefore = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "picture.png";
        fs::remove(file);
        if (c.before != 0) {
            std::ofstream(file) << "old";
            ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        }
        mode_t beside = 0;
        const auto why = UserFile::write(file, "new", [&](const fs::path& temporary) { beside = modeOf(temporary); });
        EXPECT_EQ(why, "");
        EXPECT_EQ(beside, c.beside);
        EXPECT_EQ(modeOf(file), c.after);
    }
    ::umask(umaskBefore);
}

// A file beside that a killed writing left is removed by the next write into its folder; one that
// a writing holds or that changed within the last minute may be another program's writing now,
// and stays, as does a file of another name.
TEST(UserFileTest, AWriteRemovesTheFilesBesideThatKilledWritingsLeft) {
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(folder / name) << "part of a picture";
        if (!old) return;
        const struct timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), hourAgo, 0), 0);
    };
    make(".writing-0badf00d", true);
    make(".writing-12345678", true);
    make(".writing-abcdef01", false);
    make(".writing-notmine", true);
    const int held = ::open((folder / ".writing-12345678").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(UserFile::write(folder / "picture.png", "new"), "");
    ::close(held);

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".writing-12345678", ".writing-abcdef01", ".writing-notmine", "picture.png"}));
}

}  // namespace
