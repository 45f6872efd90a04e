#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StandinServiceFixture.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

class StartUpNoticesThroughTheShellTest : public StandinServiceFixture {
protected:
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }
};

// A login with a configuration folder that cannot be written: the transcript says once, before
// the first screen, that nothing will be kept, and each file's failure is logged once. A folder
// that is a link to nowhere is one of them: nothing can be kept through it.
TEST_F(StartUpNoticesThroughTheShellTest, AConfigurationFolderThatCannotBeWrittenIsToldOnce) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const fs::path blocked = scratch / "blocked";
    const fs::path gone = scratch / "gone";
    struct Case {
        const char* name;
        fs::path config;
        std::string why;
    };
    const Case cases[] = {
        // A file where the folder would be: root cannot write there either.
        {"a file in the way", blocked / "tracker", "Not a directory"},
        {"a link to nowhere", blocked, blocked.string() + " is a link to " + gone.string() + ", which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.config == blocked) {
            fs::create_directory_symlink(gone, blocked);
        } else {
            std::ofstream(blocked) << "";
        }
        const ProgramRun run =
            runProgram(loginScript("demo", "demo123") + "wait 3\n", {}, {{"TRACKER_CONFIG_DIR", c.config}});
        fs::remove(blocked);
        EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
        const std::string notice = "settings: " + c.config.string() + " cannot be written (" + c.why +
                                   "), so the login and preferences will not be kept\n";
        EXPECT_EQ(count(run.output, notice), 1u) << run.output;
        EXPECT_LT(run.output.find(notice), run.output.find("field:")) << run.output;
        EXPECT_EQ(count(run.output, "preferences: cannot"), 1u) << run.output;
        EXPECT_LE(count(run.output, "keychain: cannot"), 1u) << run.output;
        // No file is there to be read: none is named.
        EXPECT_EQ(run.output.find("cannot be read"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(gone)) << "nothing is made";
    }
}

// A "resources" folder above the program that others may write is passed over, said once at
// start-up, and the images come from the source tree the program was built from.
TEST_F(StartUpNoticesThroughTheShellTest, AResourcesFolderOthersMayWriteIsPassedOver) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const fs::path shared = scratch / "shared";
    fs::create_directories(shared / "tools");
    fs::create_directories(shared / "resources");
    std::ofstream(shared / "resources" / "images.manifest") << "登录45.png\n";
    fs::permissions(shared / "resources", fs::perms::others_write, fs::perm_options::add);
    const fs::path copy = shared / "tools" / "tracker";
    std::error_code linked;
    fs::create_hard_link(program(), copy, linked);
    if (linked) fs::copy_file(program(), copy);

    const ProgramRun run = runProgram("show\n", {}, {{"TRACKER_RESOURCES", ""}}, copy);
    const std::string passedOver = "resources: " + (shared / "resources").string() + " can be written by others; not used\n";
    EXPECT_EQ(count(run.output, passedOver), 1u) << run.output;
    EXPECT_LT(run.output.find(passedOver), run.output.find("> show")) << run.output;
    EXPECT_EQ(run.output.find("no images.manifest"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("image: 账号.png"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tracker::testing
