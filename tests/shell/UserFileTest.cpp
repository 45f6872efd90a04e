#include "shell/UserFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    const fs::path folder = fs::path(::testing::TempDir()) / ("user-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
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
    fs::remove_all(folder);
}

}  // namespace
