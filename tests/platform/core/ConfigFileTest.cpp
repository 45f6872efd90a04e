/*
 * Tests the ownership and permission rules ConfigFile applies when reading, and the key file
 * reader. distrust is fed hand-made stat records, so no real files are needed. readTrusted and
 * readKeyFile run on real files, FIFOs, links and folders in a temporary folder, with captured log
 * lines compared word for word.
 */
#include "platform/core/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/TempFolder.h"
#include "platform/core/KeyFile.h"
#include "platform/core/LogCapture.h"

using platform::ConfigFile;
using Refusal = ConfigFile::Refusal;

namespace {

// Only owner and mode are filled in. Every other stat field stays zero, so the cases depend on
// nothing else.
struct stat statOf(uid_t owner, mode_t mode) {
    struct stat st {};
    st.st_uid = owner;
    st.st_mode = mode;
    return st;
}

TEST(ConfigFileTrust, OnlyTheUserOrRootOwningFileAndFolderWithNoOtherWriterIsTrusted) {
    constexpr uid_t user = 1000, other = 1001, root = 0;
    struct Case {
        const char* name;
        uid_t fileOwner;
        mode_t fileMode;
        uid_t folderOwner;
        mode_t folderMode;
        std::optional<Refusal> expected;
    };
    // A write bit for group (020) or others (002) on either the file or the folder leads to
    // refusal, as does an owner other than the user or root. Read bits alone, as in 0644 and 0755,
    // are accepted. The sticky bit 01000 does not rescue a folder anyone may write.
    const Case cases[] = {
        {"own file, own folder", user, S_IFREG | 0600, user, S_IFDIR | 0700, std::nullopt},
        {"others may read", user, S_IFREG | 0644, user, S_IFDIR | 0755, std::nullopt},
        {"root's file in root's folder", root, S_IFREG | 0644, root, S_IFDIR | 0755, std::nullopt},
        {"another user's file", other, S_IFREG | 0600, user, S_IFDIR | 0700, Refusal::OwnedByOther},
        {"group may write", user, S_IFREG | 0620, user, S_IFDIR | 0700, Refusal::WritableByOthers},
        {"anyone may write", user, S_IFREG | 0602, user, S_IFDIR | 0700, Refusal::WritableByOthers},
        {"in another user's folder", user, S_IFREG | 0600, other, S_IFDIR | 0755, Refusal::FolderOwnedByOther},
        {"root's file in a folder anyone may write (sticky)", root, S_IFREG | 0644, root, S_IFDIR | 01777,
         Refusal::FolderWritableByOthers},
        {"in a group-writable folder", user, S_IFREG | 0600, user, S_IFDIR | 0770, Refusal::FolderWritableByOthers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigFile::distrust(statOf(c.fileOwner, c.fileMode), statOf(c.folderOwner, c.folderMode), user),
                  c.expected);
    }
}

class ConfigFileTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    platform::LogCapture log;
};

TEST_F(ConfigFileTest, TrustedReadLooksAtTheFolderOfTheNameAndOfWhatALinkLeadsTo) {
    namespace fs = std::filesystem;
    // A sticky folder anyone may write, holding a file that a link in the test's own folder points
    // at.
    const auto shared = folder / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    support::writeFile(shared / "planted", "service_host = elsewhere:80\n");
    support::writeFile(folder / "own", "service_host = here:80\n");
    fs::create_symlink(shared / "planted", folder / "link");

    EXPECT_EQ(std::get<ConfigFile::Content>(ConfigFile::readTrusted(folder / "own")).text, "service_host = here:80\n");
    // Mode 0644 and root's, as in a folder anyone may write: still refused.
    ::chmod((shared / "planted").c_str(), 0644);
    EXPECT_EQ(std::get<Refusal>(ConfigFile::readTrusted(shared / "planted")), Refusal::FolderWritableByOthers);
    // The link's own folder passes, but the folder of the file it leads to does not, so the link
    // is refused too.
    EXPECT_EQ(std::get<Refusal>(ConfigFile::readTrusted(folder / "link")), Refusal::FolderWritableByOthers);
    // The plain reader, for pictures, asks nothing of the owner.
    EXPECT_TRUE(std::holds_alternative<ConfigFile::Content>(ConfigFile::read(folder / "link")));

    // Changing a file's owner needs root, so this part runs only as root. When the new owner is
    // named as the user, the same file is read.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((folder / "own").c_str(), 4242, 4242), 0);
        EXPECT_EQ(std::get<Refusal>(ConfigFile::readTrusted(folder / "own")), Refusal::OwnedByOther);
        EXPECT_TRUE(std::holds_alternative<ConfigFile::Content>(ConfigFile::readTrusted(folder / "own", 1024, 4242)));
    }
}

// Both key files are read alike: a regular file of the user's, never waited on, within its cap.
TEST_F(ConfigFileTest, KeyFilesAreRefusedByNameUnlessTheUserAloneMayWriteThem) {
    namespace fs = std::filesystem;
    using platform::KeyFileKind;
    const std::string pem = "-----BEGIN PUBLIC KEY-----\nMIIB\n-----END PUBLIC KEY-----\n";
    const auto key = folder / "key.pem";
    const auto shared = folder / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    // Opening a FIFO for reading blocks while it has no writer, so a reader that waited on it
    // would hang this test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path file;
        mode_t mode;
        std::string why;  // empty: read
    };
    // A mode of 0 marks a path the loop must not write: an existing FIFO, a device, a folder, or a
    // missing file. The other paths are rewritten before each read, so leftovers from an earlier
    // case or kind do not carry over.
    const Case cases[] = {
        {"owner-only", key, 0600, ""},
        {"a FIFO", folder / "fifo", 0, "is not a regular file"},
        {"/dev/zero", "/dev/zero", 0, "is not a regular file"},
        {"a folder", shared, 0, "is not a regular file"},
        {"missing", folder / "missing.pem", 0, "does not exist"},
        {"group may write", key, 0620, "can be written by others"},
        {"in a folder anyone may write", shared / "key.pem", 0600, "is in a folder others can write"},
        {"larger than any key", key, 0600, "is too large"},
    };
    // Every refusal holds for both kinds. The kinds differ only in whether others may read, which
    // is tested below.
    for (const auto kind : {KeyFileKind::Public, KeyFileKind::Private}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == KeyFileKind::Public ? " public" : " private"));
            if (c.mode != 0) {
                // The oversized file is the PEM followed by 100 KiB of padding.
                support::writeFile(c.file, c.why == "is too large" ? pem + std::string(100 * 1024, 'A') : pem);
                ::chmod(c.file.c_str(), c.mode);
            }
            log.clear();
            const auto read = platform::readKeyFile(c.file, kind);
            if (c.why.empty()) {
                EXPECT_EQ(read, pem);
                EXPECT_TRUE(log.lines().empty()) << log.text();
            } else {
                EXPECT_EQ(read, std::nullopt);
                // Each refusal logs exactly one line naming the path and the reason and ending in
                // "; not used".
                EXPECT_EQ(log.lines(), std::vector<std::string>{"key file: " + c.file.string() + " " + c.why +
                                                                "; not used"});
            }
        }
    }
    EXPECT_EQ(platform::readKeyFile("", KeyFileKind::Private), std::nullopt);

    // Others may read a public key; a private one is used, with a warning.
    support::writeFile(key, pem);
    ::chmod(key.c_str(), 0644);
    log.clear();
    EXPECT_EQ(platform::readKeyFile(key, KeyFileKind::Public), pem);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // The private key is still returned, but one warning line is logged.
    EXPECT_EQ(platform::readKeyFile(key, KeyFileKind::Private), pem);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"key file: " + key.string() +
                                                    " holds a secret and others can read it; make it owner-only "
                                                    "(chmod 600)"});
}

}  // namespace
