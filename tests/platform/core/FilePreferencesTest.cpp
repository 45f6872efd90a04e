#include "platform/core/FilePreferences.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/core/LogCapture.h"

using platform::AtomicFile;
using platform::FilePreferences;

namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "config" / "tracker" / "preferences";
    platform::LogCapture log;  // keeps expected complaints out of the test output
};

TEST_F(FilePreferencesTest, ValuesSurviveAReload) {
    {
        FilePreferences prefs(file);
        prefs.set("UserID", "1024");
        prefs.set("odd\tkey", "line one\nline two\r\\ end\t");
        prefs.set("empty", "");
        prefs.set("name", "张三");
        prefs.set("gone", "x");
        prefs.remove("gone");
        prefs.set("UserID", "2048");
    }
    FilePreferences reloaded(file);
    EXPECT_EQ(reloaded.get("UserID"), "2048");
    EXPECT_EQ(reloaded.get("odd\tkey"), "line one\nline two\r\\ end\t");
    EXPECT_EQ(reloaded.get("empty"), "");
    EXPECT_EQ(reloaded.get("name"), "张三");
    EXPECT_EQ(reloaded.get("gone"), std::nullopt);
    EXPECT_EQ(reloaded.get("missing"), std::nullopt);
}

TEST_F(FilePreferencesTest, CrashBetweenWriteAndRenameKeepsTheOldContent) {
    FilePreferences(file).set("UserID", "old");
    const std::string before = readFile(file);

    AtomicFile crashing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    FilePreferences prefs(file, crashing);
    prefs.set("UserID", "new");
    prefs.set("RID", "9");
    EXPECT_FALSE(prefs.synchronize());

    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(FilePreferences(file).get("UserID"), "old");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(FilePreferencesTest, LeftoverTemporaryFileIsNeitherReadNorInTheWay) {
    FilePreferences(file).set("UserID", "old");
    writeFile(file.string() + ".tmp", "tracker preferences 1\nUserID\thalf-writ");

    FilePreferences prefs(file);
    EXPECT_EQ(prefs.get("UserID"), "old");
    prefs.set("UserID", "new");
    EXPECT_EQ(FilePreferences(file).get("UserID"), "new");
}

TEST_F(FilePreferencesTest, CorruptFileReadsEmptyAndIsKeptUntilTheNextWrite) {
    const std::string cases[] = {
        "",
        "garbage",
        "tracker preferences 2\nUserID\t1\n",
        "tracker preferences 1\nUserID\t1",          // last line cut off
        "tracker preferences 1\nUserID\n",           // no value field
        "tracker preferences 1\nUserID\t1\textra\n",
        "tracker preferences 1\nUserID\t1\\q\n",     // unknown escape
        "tracker preferences 1\nUserID\t1\\\n",      // escape at the end
        std::string("tracker preferences 1\nUserID\t1\n\0\n", 26),
    };
    for (const auto& content : cases) {
        SCOPED_TRACE(::testing::PrintToString(content));
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, content);

        FilePreferences prefs(file);
        EXPECT_EQ(prefs.get("UserID"), std::nullopt);
        EXPECT_TRUE(prefs.synchronize());
        EXPECT_EQ(readFile(file), content);

        prefs.set("RID", "3");
        FilePreferences reloaded(file);
        EXPECT_EQ(reloaded.get("RID"), "3");
        EXPECT_EQ(reloaded.get("UserID"), std::nullopt);
    }
}

TEST_F(FilePreferencesTest, MissingFileReadsEmptyAndIsCreatedOwnerOnlyOnFirstWrite) {
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.get("UserID"), std::nullopt);
    prefs.remove("UserID");
    EXPECT_FALSE(std::filesystem::exists(file));

    prefs.set("UserID", "7");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write);
    EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & perms::all, perms::owner_all);
}

}  // namespace
