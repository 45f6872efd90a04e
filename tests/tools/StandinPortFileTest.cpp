#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "standin/PortFile.h"

namespace tracker::standin {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own, gone with the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "standin-port-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string contentOf(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A regular file, or none, at the place becomes the port; a link planted beside it is not written
// through, and nothing is left beside it.
TEST(StandinPortFile, ReplacesARegularFileAndFollowsNoPlantedLink) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path port = folder.path() / "port";
    const fs::path target = folder.path() / "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, folder.path() / "port.part");

    EXPECT_EQ(PortFile::write(port.string(), 4321), "");
    EXPECT_EQ(contentOf(port), "4321\n");
    std::ofstream(port) << "old";
    EXPECT_EQ(PortFile::write(port.string(), 4322), "");
    EXPECT_EQ(contentOf(port), "4322\n");
    EXPECT_EQ(contentOf(target), "keep");
    EXPECT_EQ(entriesIn(folder.path()), 3u) << "the port, the target and the planted link only";
}

// Whatever else is at the place is refused with why, and left as it was.
TEST(StandinPortFile, RefusesAPlaceThatIsNoRegularFile) {
    const std::function<void(const fs::path&, const fs::path&)> others[] = {
        [](const fs::path& place, const fs::path&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
        [](const fs::path& place, const fs::path&) { fs::create_directory(place); },
        [](const fs::path& place, const fs::path& target) { fs::create_symlink(target, place); },
        [](const fs::path& place, const fs::path&) { fs::create_symlink("/dev/null", place); },
    };
    for (std::size_t i = 0; i < std::size(others); ++i) {
        SCOPED_TRACE(i);
        ScratchFolder folder;
        ASSERT_FALSE(folder.path().empty());
        const fs::path place = folder.path() / "port";
        const fs::path target = folder.path() / "target";
        std::ofstream(target) << "keep";
        others[i](place, target);
        const auto before = fs::symlink_status(place).type();

        EXPECT_EQ(PortFile::write(place.string(), 4321), "it is not a regular file");
        EXPECT_EQ(fs::symlink_status(place).type(), before);
        EXPECT_EQ(contentOf(target), "keep");
        EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary left";
    }
}

}  // namespace
}  // namespace tracker::standin
