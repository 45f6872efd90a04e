/*
 * Tests FileKeychain, which keeps values per service and account in one file and writes through
 * AtomicFile. Each test builds keychains on a path in a temporary folder, drops or reloads them,
 * and reads the file back. The checks cover: values survive, the file stays mode 0600, failed
 * writes change nothing, and damaged or refused files are read where possible and kept aside under
 * .broken names. They also check that no stored value reaches the log.
 */
#include "platform/core/FileKeychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "platform/core/LogCapture.h"

using platform::AtomicFile;
using platform::FileKeychain;

namespace {

class FileKeychainTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    std::filesystem::path file = folder / "tracker" / "keychain";
    platform::LogCapture log;

    // Keeps the permission bits only, with the file type masked off, so results compare directly
    // with 0600.
    static mode_t modeOf(const std::filesystem::path& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(FileKeychainTest, ItemsSurviveAReloadByServiceAndAccount) {
    {
        FileKeychain keychain(file);
        EXPECT_TRUE(keychain.set("user", "user", "alice"));
        EXPECT_TRUE(keychain.set("pwd", "pwd", "first"));
        EXPECT_TRUE(keychain.set("pwd", "pwd", std::string("pa\tss\n\\w\0rd", 11)));  // update
        EXPECT_TRUE(keychain.set("pwd", "other", "kept apart"));
        EXPECT_TRUE(keychain.set("id", "id", "42"));
        EXPECT_TRUE(keychain.remove("id", "id"));
        // Removing an item that was never stored still counts as success.
        EXPECT_TRUE(keychain.remove("never", "stored"));
    }
    // Reloading from the file shows the items were written to disk, not only held in memory.
    FileKeychain reloaded(file);
    EXPECT_EQ(reloaded.get("user", "user"), "alice");
    // The value containing tab, newline, backslash and a NUL byte must come back as all 11 bytes.
    EXPECT_EQ(reloaded.get("pwd", "pwd"), std::string("pa\tss\n\\w\0rd", 11));
    EXPECT_EQ(reloaded.get("pwd", "other"), "kept apart");
    EXPECT_EQ(reloaded.get("id", "id"), std::nullopt);
}

TEST_F(FileKeychainTest, FileIsOwnerOnlyWhateverTheUmaskOrAnEarlierMode) {
    // umask 0 removes the usual masking of group and other bits, so the 0600 seen below comes from
    // the keychain alone.
    const mode_t old = ::umask(0);
    FileKeychain(file).set("pwd", "pwd", "secret");
    ::umask(old);
    EXPECT_EQ(modeOf(file), 0600u);

    // A file widened to 0777 by hand is brought back to 0600 on the next write.
    std::filesystem::permissions(file, std::filesystem::perms::all);
    FileKeychain(file).set("pwd", "pwd", "changed");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(FileKeychainTest, FailedWriteChangesNeitherFileNorMemory) {
    FileKeychain(file).set("pwd", "pwd", "old");
    // An AtomicFile whose step always reports failure, so every write the keychain attempts fails.
    AtomicFile crashing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    FileKeychain keychain(file, crashing);

    EXPECT_FALSE(keychain.set("pwd", "pwd", "new"));
    EXPECT_FALSE(keychain.remove("pwd", "pwd"));
    EXPECT_EQ(keychain.get("pwd", "pwd"), "old");
    // A fresh load confirms the file on disk still holds the old value as well.
    EXPECT_EQ(FileKeychain(file).get("pwd", "pwd"), "old");
}

TEST_F(FileKeychainTest, NothingStoredIsEverLogged) {
    FileKeychain keychain(file);
    keychain.set("pwd", "pwd", "hunter2-value");
    // The appended line has no newline at its end. It is expected to be skipped and logged while
    // the earlier item still loads.
    support::writeFile(file, support::readFile(file) + "user\tuser\thunter2-torn");  // a cut-off line: reloading complains
    FileKeychain reloaded(file);
    EXPECT_EQ(reloaded.get("pwd", "pwd"), "hunter2-value");
    EXPECT_EQ(reloaded.get("user", "user"), std::nullopt);
    EXPECT_FALSE(log.lines().empty());
    // Neither the good value nor the torn one may appear in the log.
    EXPECT_EQ(log.text().find("hunter2"), std::string::npos);
}

TEST_F(FileKeychainTest, OneBadLineKeepsTheOtherItemsAndLeavesTheOriginalAsBroken) {
    std::filesystem::create_directories(file.parent_path());
    // The third line, counting the header, ends in \x, an escape the reader rejects. The log
    // therefore names it as :3.
    const std::string original = "tracker keychain 1\nuser\tuser\talice\npwd\tpwd\ts3cret\\x\nid\tid\t42\n";
    support::writeFile(file, original);

    FileKeychain keychain(file);
    EXPECT_EQ(keychain.get("user", "user"), "alice");
    EXPECT_EQ(keychain.get("pwd", "pwd"), std::nullopt);
    EXPECT_EQ(keychain.get("id", "id"), "42");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"keychain: " + file.string() + ":3 is not readable; skipped"});

    // The first write after a damaged load keeps the original as .broken with mode 0600, then
    // writes the items still known plus the new one.
    EXPECT_TRUE(keychain.set("pwd", "pwd", "new"));
    const auto broken = file.string() + ".broken";
    EXPECT_EQ(support::readFile(broken), original);
    EXPECT_EQ(modeOf(broken), 0600u);
    FileKeychain reloaded(file);
    EXPECT_EQ(reloaded.get("user", "user"), "alice");
    EXPECT_EQ(reloaded.get("pwd", "pwd"), "new");
    EXPECT_EQ(reloaded.get("id", "id"), "42");
}

// Every damaged keychain is kept, the second and third beside the first: a damaged one read in
// part, another, and one not to be trusted, moved aside whole.
TEST_F(FileKeychainTest, EachDamagedOriginalIsKeptUnderANameOfItsOwn) {
    std::filesystem::create_directories(file.parent_path());
    // The first two files each hold a bad line. The third is well formed but is made writable by
    // others with 0602, so it is kept aside whole.
    const std::string first = "tracker keychain 1\nuser\tuser\talice\nbad line\n";
    const std::string second = "tracker keychain 1\nuser\tuser\tbob\nanother bad line\n";
    const std::string third = "tracker keychain 1\nuser\tuser\tcarol\n";
    support::writeFile(file, first);
    EXPECT_TRUE(FileKeychain(file).set("pwd", "pwd", "new"));
    support::writeFile(file, second);
    EXPECT_TRUE(FileKeychain(file).set("pwd", "pwd", "new"));
    support::writeFile(file, third);
    ::chmod(file.c_str(), 0602);
    EXPECT_TRUE(FileKeychain(file).set("pwd", "pwd", "new"));

    // Names are taken in turn, .broken, then .broken.1, then .broken.2, and none is overwritten.
    EXPECT_EQ(support::readFile(file.string() + ".broken"), first);
    EXPECT_EQ(support::readFile(file.string() + ".broken.1"), second);
    EXPECT_EQ(support::readFile(file.string() + ".broken.2"), third);
    EXPECT_EQ(modeOf(file.string() + ".broken.2"), 0600u);
    EXPECT_NE(log.text().find("is kept as " + file.string() + ".broken.2"), std::string::npos) << log.text();
}

TEST_F(FileKeychainTest, LinesEndedByCarriageReturnAndNewlineAreRead) {
    std::filesystem::create_directories(file.parent_path());
    // The \r written in the file is an escape for a carriage return inside the value, while the
    // real CR before each newline belongs to the line ending.
    support::writeFile(file, "tracker keychain 1\r\nuser\tuser\talice\r\npwd\tpwd\tends in\\r\r\n");
    FileKeychain keychain(file);
    EXPECT_EQ(keychain.get("user", "user"), "alice");
    EXPECT_EQ(keychain.get("pwd", "pwd"), "ends in\r");
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_TRUE(keychain.set("id", "id", "42"));
    // A file read without trouble is not set aside when it is written.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken"));
}

// Two programs logging in on one configuration folder at once: every change is written, and
// none undoes another's.
TEST_F(FileKeychainTest, TwoProgramsChangingOneKeychainAtOnceLoseNothing) {
    // Each process opens its own keychain once and then makes 60 changes under its own service.
    // Every set must therefore keep what the other process wrote in the meantime, or later writes
    // would drop earlier ones.
    constexpr int kChanges = 60;
    const auto changeMany = [this](const std::string& who) {
        FileKeychain keychain(file);
        bool allStored = true;
        for (int i = 0; i < kChanges; ++i) allStored = keychain.set(who, std::to_string(i), who) && allStored;
        return allStored;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the forked child without returning into the test runner or running the copied
    // fixture's destructors. Its exit status reports whether all of its sets succeeded.
    if (child == 0) _exit(changeMany("child") ? 0 : 1);
    const bool parentStored = changeMany("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentStored);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // All 120 items, 60 from each process, must be present after both finish.
    FileKeychain reloaded(file);
    for (const std::string who : {"child", "parent"}) {
        for (int i = 0; i < kChanges; ++i) EXPECT_EQ(reloaded.get(who, std::to_string(i)), who) << i;
    }
    // No "cannot write" message may appear, so contention never turned into a failed write.
    EXPECT_EQ(log.text().find("cannot write"), std::string::npos) << log.text();
}

TEST_F(FileKeychainTest, FilesOthersCouldHaveMadeAreRefusedAtOnceAndMovedAsideOnTheFirstWrite) {
    namespace fs = std::filesystem;
    fs::create_directories(file.parent_path());
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string items = "tracker keychain 1\npwd\tpwd\tplanted\n";
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string why;
    };
    // Each case turns the keychain path into something the loader refuses: a link to a FIFO or a
    // device, a group-writable file, or a file of items plus 1 MiB.
    const Case cases[] = {
        {"link to a FIFO", [&] { fs::create_symlink(fifo, file); }, "is not a regular file"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "is not a regular file"},
        {"group-writable", [&] { support::writeFile(file, items); ::chmod(file.c_str(), 0620); }, "can be written by others"},
        {"over the size cap", [&] { support::writeFile(file, items + std::string(1024 * 1024, '#')); }, "is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fs::remove on a link removes the link, not the FIFO or device it points at. Both the
        // path and any .broken left by the last case are cleared.
        fs::remove(file);
        fs::remove(file.string() + ".broken");
        c.make();
        log.clear();

        // Loading refuses the file with one log line and keeps nothing from it, not even the item
        // it holds.
        FileKeychain keychain(file);
        EXPECT_EQ(keychain.get("pwd", "pwd"), std::nullopt);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"keychain: " + file.string() + " " + c.why + "; not used"});

        // The first write sets the refused file aside and puts a new regular file with mode 0600
        // in its place.
        EXPECT_TRUE(keychain.set("user", "user", "alice"));
        EXPECT_EQ(FileKeychain(file).get("user", "user"), "alice");
        EXPECT_EQ(modeOf(file), 0600u);
        const fs::path broken = file.string() + ".broken";
        if (c.name.starts_with("link")) {
            EXPECT_TRUE(fs::is_symlink(broken));  // the link itself moved; what it points at is untouched
        } else {
            EXPECT_EQ(modeOf(broken), 0600u);
            EXPECT_TRUE(support::readFile(broken).starts_with(items));
        }
    }
    // The FIFO is still a FIFO after all cases, so no write went through the link.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
