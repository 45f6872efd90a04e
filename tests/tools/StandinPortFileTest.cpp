/*
 * Checks PortFile::write against whatever already sits at the place. On success it returns an
 * empty string and leaves the port and a newline there; otherwise it returns a reason. Each test
 * works in its own TempFolder and counts the folder's entries to prove nothing is left beside the
 * place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "standin/PortFile.h"
#include "support/TempFolder.h"

namespace tracker::standin {
namespace {

namespace fs = std::filesystem;

// Counts only direct entries; a symlink counts once and is not followed.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A regular file, or none, at the place becomes the port; a link planted beside it is not written
// through, and nothing is left beside it.
TEST(StandinPortFile, ReplacesARegularFileAndFollowsNoPlantedLink) {
    const support::TempFolder folder;
    const fs::path port = folder.path() / "port";
    const fs::path target = folder.path() / "target";
    support::writeFile(target, "keep");
    // The link sits at port.part, beside the place; the target's untouched "keep" shows no write
    // went through it.
    fs::create_symlink(target, folder.path() / "port.part");

    EXPECT_EQ(PortFile::write(port.string(), 4321), "");
    EXPECT_EQ(support::readFile(port), "4321\n");
    support::writeFile(port, "old");
    EXPECT_EQ(PortFile::write(port.string(), 4322), "");
    EXPECT_EQ(support::readFile(port), "4322\n");
    EXPECT_EQ(support::readFile(target), "keep");
    EXPECT_EQ(entriesIn(folder.path()), 3u) << "the port, the target and the planted link only";
}

// Whatever else is at the place is refused with why, and left as it was.
TEST(StandinPortFile, RefusesAPlaceThatIsNoRegularFile) {
    // A FIFO, a directory, a link to the regular target and a link to /dev/null. Even the link to
    // a regular file is refused, because the place itself is judged.
    const std::function<void(const fs::path&, const fs::path&)> others[] = {
        [](const fs::path& place, const fs::path&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
        [](const fs::path& place, const fs::path&) { fs::create_directory(place); },
        [](const fs::path& place, const fs::path& target) { fs::create_symlink(target, place); },
        [](const fs::path& place, const fs::path&) { fs::create_symlink("/dev/null", place); },
    };
    for (std::size_t i = 0; i < std::size(others); ++i) {
        SCOPED_TRACE(i);
        const support::TempFolder folder;
        const fs::path place = folder.path() / "port";
        const fs::path target = folder.path() / "target";
        support::writeFile(target, "keep");
        others[i](place, target);
        // symlink_status reads the link itself, so a link replaced by something else would show as
        // a changed type.
        const auto before = fs::symlink_status(place).type();

        EXPECT_EQ(PortFile::write(place.string(), 4321), "it is not a regular file");
        EXPECT_EQ(fs::symlink_status(place).type(), before);
        EXPECT_EQ(support::readFile(target), "keep");
        EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary left";
    }
}

}  // namespace
}  // namespace tracker::standin
