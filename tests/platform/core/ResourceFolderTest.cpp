#include "platform/core/ResourceFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/TempFolder.h"
#include "platform/core/LogCapture.h"

using platform::ResourceFolder;
namespace fs = std::filesystem;

namespace {

class ResourceFolderTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    platform::LogCapture log;
};

// Only a regular file inside the folder, within its cap, is read; nothing else is opened for
// reading, so a FIFO with no writer is refused at once rather than waited on. A link is followed
// only while it stays inside: an absolute one leads out, whatever it names.
TEST_F(ResourceFolderTest, ReadsOnlyARegularFileInsideTheFolderWithinItsCap) {
    const auto resources = folder / "resources";
    fs::create_directories(resources / "images");
    support::writeFile(folder / "outside.png", "picture");
    fs::create_directories(folder / "resources-old");
    support::writeFile(folder / "resources-old" / "a.png", "picture");
    support::writeFile(resources / "images" / "a.png", "picture");
    ASSERT_EQ(::mkfifo((resources / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string why;  // empty: read as "picture"
    };
    const auto file = resources / "images" / "b.png";
    const Case cases[] = {
        {"a regular file", [&] { support::writeFile(file, "picture"); }, ""},
        {"a link inside the folder", [&] { fs::create_symlink("a.png", file); }, ""},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to a FIFO", [&] { fs::create_symlink("../fifo", file); }, "is not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "leads out of its folder"},
        {"an absolute link to a file inside", [&] { fs::create_symlink(resources / "images" / "a.png", file); },
         "leads out of its folder"},
        {"a folder", [&] { fs::create_directory(file); }, "is not a regular file"},
        {"over the cap", [&] { support::writeFile(file, std::string(65, 'x')); }, "is too large"},
        {"a link out of the folder", [&] { fs::create_symlink(folder / "outside.png", file); },
         "leads out of its folder"},
        {"a link to a neighbour whose name begins alike",
         [&] { fs::create_symlink("../../resources-old/a.png", file); }, "leads out of its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        log.clear();
        const auto read = ResourceFolder(resources).read("images/b.png", 64);
        if (c.why.empty()) {
            EXPECT_EQ(read, "picture");
            EXPECT_TRUE(log.lines().empty()) << log.text();
        } else {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_EQ(log.lines(), std::vector<std::string>{"resources: " + file.string() + " " + c.why + "; not used"});
        }
    }
    // A name leading out of the folder is no way out either; a missing file is quietly none.
    log.clear();
    EXPECT_EQ(ResourceFolder(resources / "images").read("../../outside.png", 64), std::nullopt);
    EXPECT_EQ(ResourceFolder(resources).read("missing.png", 64), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

// The folder is read as it was found: one put in its name's place later, by whoever may write the
// folder above it, is never read, whether the found one was moved away or taken away.
TEST_F(ResourceFolderTest, ReadsTheFolderFoundEvenWhenAnotherTakesItsName) {
    const auto program = folder / "build";
    const auto resources = folder / "resources";
    fs::create_directories(program);
    fs::create_directories(resources / "images");
    support::writeFile(resources / ResourceFolder::kManifest, "a.png\n");
    support::writeFile(resources / "images" / "a.png", "found");
    const auto none = [](const std::string&) { return std::nullopt; };
    const auto located = ResourceFolder::locate(none, program, folder / "fallback");
    ASSERT_EQ(located.path(), resources);
    const auto named = ResourceFolder(resources);

    const auto putInItsPlace = [&] {
        fs::create_directories(resources / "images");
        support::writeFile(resources / ResourceFolder::kManifest, "a.png\n");
        support::writeFile(resources / "images" / "a.png", "planted");
    };
    fs::rename(resources, folder / "moved-away");
    putInItsPlace();
    for (const auto* found : {&located, &named}) {
        EXPECT_EQ(found->read("images/a.png", 64), "found");
        EXPECT_EQ(found->read(std::string(ResourceFolder::kManifest), 64), "a.png\n");
    }
    fs::remove_all(resources);
    fs::remove_all(folder / "moved-away");
    putInItsPlace();
    log.clear();
    EXPECT_EQ(located.read("images/a.png", 64), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// A "resources" link above the program is followed only when the user (or root) made it: another
// user's link in a shared folder is passed over, whatever it leads to.
TEST_F(ResourceFolderTest, LocateFollowsOnlyALinkTheUserMade) {
    const auto program = folder / "shared" / "build";
    fs::create_directories(program);
    const auto own = folder / "own";
    const auto far = folder / "resources";
    for (const auto& resources : {own, far}) {
        fs::create_directories(resources);
        support::writeFile(resources / ResourceFolder::kManifest, "a.png\n");
    }
    const auto link = program / "resources";
    fs::create_symlink(own, link);
    const auto none = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(ResourceFolder::locate(none, program, folder / "fallback").path(), link);
    EXPECT_TRUE(log.lines().empty()) << log.text();

    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link that belongs to another user";
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    log.clear();
    EXPECT_EQ(ResourceFolder::locate(none, program, folder / "fallback").path(), far);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"resources: " + link.string() + " belongs to another user; not used"});
}

// A "resources" folder found above the program is taken only when it is the user's own; one
// passed over is logged once, with why, and the search goes on upward.
TEST_F(ResourceFolderTest, LocateTakesOnlyTheUsersOwnFolderAboveTheProgram) {
    const auto program = folder / "shared" / "build" / "tools";
    fs::create_directories(program);
    const auto near = folder / "shared" / "build" / "resources";
    const auto far = folder / "resources";
    const auto fallback = folder / "source" / "resources";
    for (const auto& resources : {near, far}) {
        fs::create_directories(resources);
        support::writeFile(resources / ResourceFolder::kManifest, "a.png\n");
    }
    const uid_t user = ::geteuid();
    // Root owns every folder a test makes; as anyone else, a folder is another user's when it is
    // looked at for a user of another id.
    const uid_t stranger = 4242;
    struct Case {
        const char* name;
        std::function<void()> make;
        uid_t lookingUser;
        fs::path found;
        std::string passedOver;  // the log line, if any
    };
    const Case cases[] = {
        {"the nearest folder, the user's own", [] {}, user, near, ""},
        {"a folder without a manifest is passed by",
         [&] { fs::remove(near / ResourceFolder::kManifest); }, user, far, ""},
        {"a folder others may write",
         [&] { fs::permissions(near, fs::perms::others_write, fs::perm_options::add); }, user, far,
         "resources: " + near.string() + " can be written by others; not used"},
        {"a folder the group may write",
         [&] { fs::permissions(near, fs::perms::group_write, fs::perm_options::add); }, user, far,
         "resources: " + near.string() + " can be written by others; not used"},
        {"a folder of another user",
         [&] {
             if (user == 0) {
                 ASSERT_EQ(::chown(near.c_str(), stranger, stranger), 0);
             }
         },
         user == 0 ? user : stranger, user == 0 ? far : fallback,
         "resources: " + near.string() + " belongs to another user; not used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        log.clear();
        const auto located = ResourceFolder::locate([](const std::string&) { return std::nullopt; }, program,
                                                    fallback, c.lookingUser);
        EXPECT_EQ(located.path(), c.found);
        if (c.passedOver.empty()) {
            EXPECT_TRUE(log.lines().empty()) << log.text();
        } else {
            ASSERT_FALSE(log.lines().empty()) << "nothing said of the folder passed over";
            EXPECT_EQ(log.lines().front(), c.passedOver) << log.text();
        }
        // Undo: the user's own again, with its manifest.
        if (user == 0) {
            ASSERT_EQ(::chown(near.c_str(), user, user), 0);
        }
        fs::permissions(near, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        support::writeFile(near / ResourceFolder::kManifest, "a.png\n");
    }

    // The folder the environment names is the user's choice: taken as it is, whoever owns it.
    fs::permissions(near, fs::perms::others_write, fs::perm_options::add);
    log.clear();
    const auto named = ResourceFolder::locate(
        [&](const std::string& name) -> std::optional<std::string> {
            if (name == "TRACKER_RESOURCES") return near.string();
            return std::nullopt;
        },
        program, fallback, user);
    EXPECT_EQ(named.path(), near);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

}  // namespace
