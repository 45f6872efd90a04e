/*
 * Tests a file-backed store of string keys and values. Values, including tabs, line breaks,
 * backslashes and empty text, must come back after a reload. A failed replace must leave the old
 * file whole, and repeated failures are logged once. Stores sharing one file merge with what it
 * holds at each write, and temporaries a killed program left are cleared when the file is opened.
 * Damaged lines are skipped and logged, and the original is copied to ".broken" at the next write.
 */
#include "platform/core/FilePreferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/TempFolder.h"
#include "platform/core/LogCapture.h"

using platform::AtomicFile;
using platform::FilePreferences;
using namespace std::string_literals;

namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    // Neither folder above the file exists yet, so the first write must create both;
    // MissingFileReadsEmptyAndIsCreatedOwnerOnlyOnFirstWrite checks their permissions.
    std::filesystem::path file = folder / "config" / "tracker" / "preferences";
    platform::LogCapture log;  // keeps expected complaints out of the test output
};

TEST_F(FilePreferencesTest, ValuesSurviveAReload) {
    {
        FilePreferences prefs(file);
        prefs.set("UserID", "1024");
        // A tab in the key and a newline, carriage return, backslash and trailing tab in the value
        // must all round-trip, although tab and newline also separate fields and lines in the
        // file.
        prefs.set("odd\tkey", "line one\nline two\r\\ end\t");
        prefs.set("empty", "");
        prefs.set("name", "张三");
        prefs.set("gone", "x");
        // Set then removed must read as absent after reload, unlike "empty", which stays present
        // with an empty value.
        prefs.remove("gone");
        prefs.set("UserID", "2048");
    }
    // The inner scope ended the first store, so these reads come only from the file.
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
    const std::string before = support::readFile(file);

    // A replace step that always reports failure acts like a crash after the temporary is written
    // but before it takes the file's place.
    AtomicFile crashing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    FilePreferences prefs(file, crashing);
    prefs.set("UserID", "new");
    prefs.set("RID", "9");
    // The change fails as a whole: the file keeps the bytes read earlier and no ".tmp" is left
    // beside it.
    EXPECT_FALSE(prefs.synchronize());

    EXPECT_EQ(support::readFile(file), before);
    EXPECT_EQ(FilePreferences(file).get("UserID"), "old");
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
}

// Two programs on one configuration folder: each change is made to the file as it then is.
// A folder that cannot be written fails every change: the log says so once, and again only after
// a change has been written since.
TEST_F(FilePreferencesTest, WritesFailingInARowAreLoggedOnce) {
    const auto blocked = folder / "blocked";
    // A regular file sits where the folder must go, so making the folder fails whatever the
    // permissions; the local `file` below shadows the fixture's.
    support::writeFile(blocked, "");  // a file where the folder would be made: even root cannot write there
    const auto file = blocked / "tracker" / "preferences";
    FilePreferences prefs(file);
    log.clear();
    for (int i = 0; i < 10; ++i) prefs.set("key" + std::to_string(i), "value");
    // Ten failing sets give exactly one log line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"preferences: cannot make the folder of " + file.string()});

    std::filesystem::remove(blocked);
    prefs.set("key", "value");
    // key9 was set only while writes failed; it is on disk now, so values from failed writes were
    // kept and written by the next successful one.
    EXPECT_EQ(FilePreferences(file).get("key9"), "value");
    std::filesystem::remove_all(blocked);
    support::writeFile(blocked, "");
    log.clear();
    prefs.set("again", "value");
    prefs.set("again", "other");
    // A write succeeded since the last complaint, so the first of these two failures is logged
    // again and the second is not.
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

TEST_F(FilePreferencesTest, TwoStoresOnOneFileKeepEachOthersEntries) {
    FilePreferences first(file);
    FilePreferences second(file);
    first.set("UserID", "1");
    second.set("RID", "3");
    first.set("Check", "check");
    // Traced: the file holds UserID, RID and Check, but this store last wrote before Check
    // existed, so its remove leaves Check in place.
    second.remove("Check");  // not yet seen by the second: nothing to remove there
    first.remove("RID");

    FilePreferences reloaded(file);
    EXPECT_EQ(reloaded.get("UserID"), "1");
    EXPECT_EQ(reloaded.get("RID"), std::nullopt);
    EXPECT_EQ(reloaded.get("Check"), "check");
    // The second store's own write read UserID=1 from the file.
    EXPECT_EQ(second.get("UserID"), "1");  // what its own write found there
}

TEST_F(FilePreferencesTest, LeftoverTemporaryFileIsNeitherReadNorInTheWay) {
    FilePreferences(file).set("UserID", "old");
    // A half-written temporary named plainly "preferences.tmp" must be neither read nor block the
    // rename of the next write.
    support::writeFile(file.string() + ".tmp", "tracker preferences 1\nUserID\thalf-writ");

    FilePreferences prefs(file);
    EXPECT_EQ(prefs.get("UserID"), "old");
    prefs.set("UserID", "new");
    EXPECT_EQ(FilePreferences(file).get("UserID"), "new");
}

// A program killed while writing leaves its temporary files in the configuration folder: the next
// one removes them as it opens the file, and nothing else of the folder.
TEST_F(FilePreferencesTest, TemporariesAKilledProgramLeftAreRemovedWhenTheFileIsOpened) {
    FilePreferences(file).set("UserID", "old");
    const auto beside = [&](const std::string& name) { return file.parent_path() / name; };
    // Only names made of the file's own or ".broken" name, one more dotted part and ".tmp" are
    // removed; the kept names each differ in one of these.
    const std::vector<std::string> left = {"preferences.Ab3xYz.tmp", "preferences.broken.Q1w2E3.tmp",
                                           "preferences.broken.2.Zz9Zz9.tmp"};
    const std::vector<std::string> kept = {"preferences.tmp", "keychain.Ab3xYz.tmp", "preferences.Ab3xYz",
                                           "notes.Ab3xYz.tmp", "preferences-old.Ab3xYz.tmp"};
    for (const auto& name : left) support::writeFile(beside(name), "tracker preferences 1\nUserID\thalf-writ");
    for (const auto& name : kept) support::writeFile(beside(name), "theirs");
    // A folder with a matching name is left standing.
    std::filesystem::create_directory(beside("preferences.Fo1der.tmp"));

    EXPECT_EQ(FilePreferences(file).get("UserID"), "old");
    for (const auto& name : left) EXPECT_FALSE(std::filesystem::exists(beside(name))) << name;
    for (const auto& name : kept) EXPECT_EQ(support::readFile(beside(name)), "theirs") << name;
    EXPECT_TRUE(std::filesystem::is_directory(beside("preferences.Fo1der.tmp")));
}

TEST_F(FilePreferencesTest, DamagedFileKeepsEveryWholeLineAndItsOriginalUntilTheNextWrite) {
    struct Case {
        std::string content;
        std::vector<std::size_t> badLines;
        std::optional<std::string> userId;  // the entry beside RID, when readable
        // RID sits beside the damaged line in most cases and reads "3" unless the case says
        // otherwise.
        std::optional<std::string> rid = "3";
    };
    const Case cases[] = {
        {"garbage", {1}, {}, {}},
        {"tracker preferences 2\nUserID\t1\nRID\t3\n", {1}, "1"},
        {"tracker preferences 1\nRID\t3\nUserID\t1", {3}, {}},  // last line cut off
        {"tracker preferences 1\nUserID\nRID\t3\n", {2}, {}},   // no value field
        {"tracker preferences 1\nUserID\t1\textra\nRID\t3\n", {2}, {}},
        {"tracker preferences 1\nUserID\t1\\q\nRID\t3\n", {2}, {}},  // unknown escape
        {"tracker preferences 1\nRID\t3\nUserID\t1\\\n", {3}, {}},   // escape at the end
        {"tracker preferences 1\nUserID\t1\n\0\xff\nRID\t3\n"s, {3}, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.content));
        // This clears the previous case's copy, so the checks below see only this case.
        std::filesystem::remove(file.string() + ".broken");
        std::filesystem::create_directories(file.parent_path());
        support::writeFile(file, c.content);
        log.clear();

        FilePreferences prefs(file);
        EXPECT_EQ(prefs.get("UserID"), c.userId);
        EXPECT_EQ(prefs.get("RID"), c.rid);
        ASSERT_EQ(log.lines().size(), c.badLines.size());
        for (std::size_t i = 0; i < c.badLines.size(); ++i) {
            EXPECT_EQ(log.lines()[i], "preferences: " + file.string() + ":" + std::to_string(c.badLines[i]) +
                                          " is not readable; skipped");
        }
        // With no change made, synchronize succeeds without rewriting the damaged bytes or making
        // a copy.
        EXPECT_TRUE(prefs.synchronize());
        EXPECT_EQ(support::readFile(file), c.content);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken"));

        prefs.set("Name", "x");
        prefs.set("Name", "y");
        // After two writes the copy still holds the damaged original, not the first rewrite, and
        // only the owner may read or write it.
        EXPECT_EQ(support::readFile(file.string() + ".broken"), c.content);
        EXPECT_EQ(std::filesystem::status(file.string() + ".broken").permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        FilePreferences reloaded(file);
        EXPECT_EQ(reloaded.get("Name"), "y");
        // An entry that was readable is carried into the rewritten file; the damaged lines are
        // not.
        EXPECT_EQ(reloaded.get("UserID"), c.userId);
    }
}

TEST_F(FilePreferencesTest, EmptyFileIsNoDamage) {
    std::filesystem::create_directories(file.parent_path());
    support::writeFile(file, "");
    FilePreferences prefs(file);
    prefs.set("RID", "3");
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // A file of zero bytes logs nothing and leaves no ".broken" copy.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken"));
}

TEST_F(FilePreferencesTest, MissingFileReadsEmptyAndIsCreatedOwnerOnlyOnFirstWrite) {
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.get("UserID"), std::nullopt);
    // Removing an absent key writes nothing, so the file is still not created.
    prefs.remove("UserID");
    EXPECT_FALSE(std::filesystem::exists(file));

    prefs.set("UserID", "7");
    using std::filesystem::perms;
    // The first real write makes the file readable and writable by its owner only and its folder
    // owner-only.
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write);
    EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & perms::all, perms::owner_all);
}

}  // namespace
