#include "platform/core/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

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

}  // namespace
}  // namespace platform
