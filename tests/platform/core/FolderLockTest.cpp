#include "platform/core/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/core/FileKeychain.h"
#include "platform/core/FilePreferences.h"
#include "platform/core/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ChildProcess.h"
#include "support/ProgramEndInput.h"

namespace platform {
namespace {

// Another program holding the folder's lock until its input closes, and a wait on a manual
// clock that counts the time it let pass.
class FolderLockTest : public ::testing::Test {
protected:
    FolderLockTest() {
        FolderLock::installWait(clock, [this](Duration step) {
            clock->set(clock->now() + step);
            waited += step;
            return onPause();
        });
        // The holder has its own copy: the read ends if it cannot start.
        told.closeWriting();
        std::string said(5, '\0');
        EXPECT_EQ(read(told.reading(), said.data(), said.size()), 5);
        EXPECT_EQ(said, "held\n");
    }
    ~FolderLockTest() override {
        letGo();
        FolderLock::installWait(nullptr, {});
    }

    void letGo() {
        input.closeWriting();
        EXPECT_EQ(holder.exitStatus(), 0);
    }

    std::function<bool()> onPause = [] { return true; };
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Duration waited{};
    support::TempFolder folder;
    support::InputPipe input;
    support::InputPipe told;
    support::ChildProcess holder{"/usr/bin/flock",
                                 {"-o", (folder / ".lock").string(), "/bin/sh", "-c", "echo held; exec cat"},
                                 {},
                                 [this](posix_spawn_file_actions_t& actions) {
                                     posix_spawn_file_actions_adddup2(&actions, input.reading(), STDIN_FILENO);
                                     posix_spawn_file_actions_adddup2(&actions, told.ends[1], STDOUT_FILENO);
                                     for (int end : {input.ends[0], input.ends[1], told.ends[0], told.ends[1]}) {
                                         posix_spawn_file_actions_addclose(&actions, end);
                                     }
                                 }};
};

TEST_F(FolderLockTest, GivesUpOnAnotherProgramsLockAfterItsPatienceOrOnceTheProgramEnds) {
    {
        const FolderLock lock(folder.path());
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(lock.busy());
        EXPECT_EQ(waited, FolderLock::kPatience);
    }
    clock->set(clock->now() + FolderLock::kBusySpell);
    waited = {};
    onPause = [] { return false; };
    {
        const FolderLock lock(folder.path());
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(lock.busy());
        EXPECT_EQ(waited, FolderLock::kRetry) << "an ending program waits no further";
    }
}

TEST_F(FolderLockTest, TakesTheLockOnceTheHolderLetsGoMeanwhile) {
    int pauses = 0;
    onPause = [&] {
        if (++pauses == 3) letGo();
        return true;
    };
    const FolderLock lock(folder.path());
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(lock.busy());
    EXPECT_EQ(waited, 3 * FolderLock::kRetry);
}

// A login writes the preferences and the keychain several times in one turn: with the folder
// busy, the first write waits and tells it, and the writes of the next few seconds give up at
// once, untold; after them a write waits again.
TEST_F(FolderLockTest, OneWaitInVainServesTheWritesOfTheNextFewSeconds) {
    LogCapture log;
    FilePreferences preferences(folder / "preferences");
    FileKeychain keychain(folder / "keychain");
    for (int write = 0; write < 3; ++write) {
        preferences.set("UserName", "demo");
        EXPECT_FALSE(preferences.synchronize());
        EXPECT_FALSE(keychain.set("tracker.login", "password", "secret"));
    }
    EXPECT_EQ(waited, FolderLock::kPatience);
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(log.lines().front(), "settings: another program holds the lock of " + folder.path().string() +
                                       "; what changes meanwhile is not written");

    clock->set(clock->now() + FolderLock::kBusySpell - FolderLock::kRetry);
    EXPECT_FALSE(FolderLock(folder.path()).held());
    EXPECT_EQ(waited, FolderLock::kPatience);
    clock->set(clock->now() + FolderLock::kRetry);
    EXPECT_FALSE(FolderLock(folder.path()).held());
    EXPECT_EQ(waited, 2 * FolderLock::kPatience);
    EXPECT_EQ(log.lines().size(), 2u);

    // A holder gone is found at once, spell or not.
    letGo();
    waited = {};
    preferences.set("UserName", "demo");
    EXPECT_TRUE(preferences.synchronize());
    EXPECT_EQ(waited, Duration::zero());
}

}  // namespace
}  // namespace platform
