#include "platform/core/FileKeychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/core/LogCapture.h"

using platform::AtomicFile;
using platform::FileKeychain;

namespace {

class FileKeychainTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "tracker" / "keychain";
    platform::LogCapture log;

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
        EXPECT_TRUE(keychain.remove("never", "stored"));
    }
    FileKeychain reloaded(file);
    EXPECT_EQ(reloaded.get("user", "user"), "alice");
    EXPECT_EQ(reloaded.get("pwd", "pwd"), std::string("pa\tss\n\\w\0rd", 11));
    EXPECT_EQ(reloaded.get("pwd", "other"), "kept apart");
    EXPECT_EQ(reloaded.get("id", "id"), std::nullopt);
}

TEST_F(FileKeychainTest, FileIsOwnerOnlyWhateverTheUmaskOrAnEarlierMode) {
    const mode_t old = ::umask(0);
    FileKeychain(file).set("pwd", "pwd", "secret");
    ::umask(old);
    EXPECT_EQ(modeOf(file), 0600u);

    std::filesystem::permissions(file, std::filesystem::perms::all);
    FileKeychain(file).set("pwd", "pwd", "changed");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(FileKeychainTest, FailedWriteChangesNeitherFileNorMemory) {
    FileKeychain(file).set("pwd", "pwd", "old");
    AtomicFile crashing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    FileKeychain keychain(file, crashing);

    EXPECT_FALSE(keychain.set("pwd", "pwd", "new"));
    EXPECT_FALSE(keychain.remove("pwd", "pwd"));
    EXPECT_EQ(keychain.get("pwd", "pwd"), "old");
    EXPECT_EQ(FileKeychain(file).get("pwd", "pwd"), "old");
}

TEST_F(FileKeychainTest, NothingStoredIsEverLogged) {
    FileKeychain keychain(file);
    keychain.set("pwd", "pwd", "hunter2-value");
    writeFile(file, readFile(file) + "torn");  // now corrupt: reloading complains
    FileKeychain reloaded(file);
    EXPECT_EQ(reloaded.get("pwd", "pwd"), std::nullopt);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(log.text().find("hunter2"), std::string::npos);
}

}  // namespace
