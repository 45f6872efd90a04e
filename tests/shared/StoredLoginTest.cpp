/*
 * Checks that StoredLogin keeps a user name and its password together when they are saved through
 * file-backed preferences and keychain in a temporary configuration folder. The fixture points
 * TRACKER_CONFIG_DIR at its own folder, so each defaultFile() call made afterwards resolves into
 * that folder. Its destructor uninstalls both stores and clears the variable. The tests cover two
 * forked processes saving at once, a keychain that cannot write, and a folder lock held through a
 * save.
 */
#include "shared/StoredLogin.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/FileKeychain.h"
#include "platform/core/FolderLock.h"
#include "platform/core/FilePreferences.h"
#include "platform/core/LogCapture.h"
#include "platform/core/MemoryPreferences.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// The program's own stores on a configuration folder of the test's.
class StoredLoginTest : public ::testing::Test {
protected:
    // The variable is set in the constructor body, after the folder member exists, and before any
    // test calls useFileStores, whose defaultFile() calls read it.
    StoredLoginTest() { ::setenv("TRACKER_CONFIG_DIR", folder.path().c_str(), 1); }
    // Installing null stores keeps the next test from using stores that point into this test's
    // folder.
    ~StoredLoginTest() override {
        platform::installPreferences(nullptr);
        platform::installKeychain(nullptr);
        ::unsetenv("TRACKER_CONFIG_DIR");
    }
    // Each call installs new store objects built on the default files, so stores installed after a
    // save read back what the files hold.
    static void useFileStores() {
        platform::installPreferences(
            std::make_shared<platform::FilePreferences>(platform::FilePreferences::defaultFile()));
        platform::installKeychain(std::make_shared<platform::FileKeychain>(platform::FileKeychain::defaultFile()));
    }

    const support::TempFolder folder;
    platform::LogCapture log;
};

// Two programs logging in at once on one folder: whichever saved last, its name and its
// password are what is remembered.
TEST_F(StoredLoginTest, TwoProgramsSavingAtOnceLeaveOneAccountsNameWithItsOwnPassword) {
    constexpr int kLogins = 30;
    // Runs in both processes and returns true only if nothing logged contains "cannot", which
    // means none of the 30 saves reported a failure.
    const auto logInMany = [this](const std::string& name) {
        useFileStores();
        for (int i = 0; i < kLogins; ++i) StoredLogin::save(name, name + "-password");
        return log.text().find("cannot") == std::string::npos;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit, so no atexit handlers or static destructors run in the forked
    // copy. Its exit code carries the result of its saves to the parent.
    if (child == 0) _exit(logInMany("alice") ? 0 : 1);
    EXPECT_TRUE(logInMany("bob")) << log.text();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // New stores read the files both processes wrote.
    useFileStores();
    const auto name = StoredLogin::userName();
    ASSERT_TRUE(name == "alice" || name == "bob") << name.value_or("(none)");
    // A name saved by one process paired with the other's password would fail here.
    EXPECT_EQ(StoredLogin::password(), *name + "-password");
}

TEST_F(StoredLoginTest, ANameIsNotRememberedWhenItsPasswordCannotBeStored) {
    auto prefs = std::make_shared<platform::MemoryPreferences>();
    platform::installPreferences(prefs);
    platform::installKeychain(std::make_shared<platform::FileKeychain>(platform::FileKeychain::defaultFile()));
    StoredLogin::save("alice", "alice-password");

    // The given step reports failure for any pair of paths, so the keychain built on it cannot
    // store bob's password.
    platform::AtomicFile failing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    platform::installKeychain(std::make_shared<platform::FileKeychain>(platform::FileKeychain::defaultFile(), failing));
    StoredLogin::save("bob", "bob-password");
    EXPECT_EQ(StoredLogin::userName(), "alice");
    EXPECT_EQ(StoredLogin::password(), "alice-password");
}

// Another program keeps the folder locked through a login: the login waits for it once, keeps
// nothing of the new account, and says so.
TEST_F(StoredLoginTest, ALoginWhileAnotherProgramHoldsTheFolderWaitsOnceAndIsNotKept) {
    useFileStores();
    StoredLogin::save("alice", "alice-password");
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Duration waited{};
    // Waiting moves the manual clock forward by each step instead of sleeping, and adds the step
    // to waited.
    platform::FolderLock::installWait(clock, [&](platform::Duration step) {
        clock->set(clock->now() + step);
        waited += step;
        return true;
    });
    // A lock of its own open file stands for another program's.
    const int held = ::open((folder / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Clearing the log leaves only the messages from bob's save for the check below.
    log.clear();
    StoredLogin::save("bob", "bob-password");
    ::close(held);
    // Removes the test's wait so later tests do not use this clock.
    platform::FolderLock::installWait(nullptr, {});

    // The steps add up to exactly kPatience, so the save waited for the full patience once.
    EXPECT_EQ(waited, platform::FolderLock::kPatience);
    EXPECT_NE(log.text().find("the login is not kept"), std::string::npos) << log.text();
    useFileStores();
    EXPECT_EQ(StoredLogin::userName(), "alice");
    EXPECT_EQ(StoredLogin::password(), "alice-password");
}

}  // namespace
}  // namespace tracker::testing
