/*
 * Checks ImageStore, which reads a manifest of names from a folder and serves pictures from the
 * folder's images subfolder. A listed name with no readable PNG falls back to a placeholder drawn
 * from its name. The fixture writes a manifest into a scratch folder before each test. The tests
 * then cover: lookup with and without the .png suffix; the shared store and its replacement;
 * decoding once and keeping the pixels; refusing files that are not regular or lie outside the
 * folder; and the placeholder's look.
 */
#include "platform/ui/ImageStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "support/TempFolder.h"

namespace platform::ui {
namespace {

class ImageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first line ends in CRLF and the second is empty; the empty line gives no entry,
        // which is why looking up "" finds nothing below.
        std::ofstream(folder_ / "images.manifest") << "10s2.png\r\n\n基站.png\nloading@2x.gif\nlx.png\n";
    }

    const support::TempFolder scratch_;
    // A reference into scratch_, which is usable because scratch_ is declared first and so is
    // built first.
    const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(ImageStoreTest, FindsNamesWithOrWithoutPngAndNothingElse) {
    ImageStore store(folder_);
    const struct {
        const char* name;
        std::optional<std::string> found;
    } cases[] = {
        {"10s2.png", "10s2.png"},  // a line ending in CR still names the image
        {"10s2", "10s2.png"},
        {"基站", "基站.png"},
        {"loading@2x.gif", "loading@2x.gif"},
        {"loading@2x", std::nullopt},  // only ".png" may be left out
        {"10h.png", std::nullopt},
        {"10h", std::nullopt},
        {"", std::nullopt},
        {"../images.manifest", std::nullopt},
    };
    // Each failure streams the name, so it shows which row failed.
    for (const auto& c : cases) EXPECT_EQ(store.imageNamed(c.name), c.found) << c.name;
}

TEST_F(ImageStoreTest, MissingManifestMeansNoImages) {
    // A folder with no manifest still builds a store, just an empty one.
    ImageStore store(folder_ / "nowhere");
    EXPECT_FALSE(store.contains("10s2"));
}

TEST_F(ImageStoreTest, SharedStoreReadsTheProjectResourcesAndCanBeReplaced) {
    // With the default store back, names from the project's real manifest are found.
    ImageStore::install(nullptr);
    EXPECT_TRUE(ImageStore::shared().contains("10s2"));
    EXPECT_TRUE(ImageStore::shared().contains("努力加载小动画@2x.gif"));

    ImageStore::install(std::make_shared<ImageStore>(folder_));
    EXPECT_EQ(ImageStore::shared().folder(), folder_);
    EXPECT_TRUE(ImageStore::shared().contains("loading@2x.gif"));
    // Restores the default, so later tests do not read a scratch folder that is deleted with this
    // fixture.
    ImageStore::install(nullptr);
}

TEST_F(ImageStoreTest, PixelsFromTheFileElseAPlaceholderOfTheName) {
    std::filesystem::create_directories(folder_ / "images");
    // Only lx gets a real PNG; 10s2 is listed with no file, and missing is not listed at all.
    ASSERT_TRUE(Image::filled(3, 5, Color::rgb(1, 0, 0))->writePng(folder_ / "images" / "lx.png"));
    // A file holding only a GIF header exists but is no PNG, so it is drawn as the placeholder.
    std::ofstream(folder_ / "images" / "loading@2x.gif") << "GIF89a";
    ImageStore store(folder_);

    // Sizes are in points. The placeholder is 64 x 64 at scale 1; under an @2x name it comes back
    // at scale 2, so its size in points is 32 x 32.
    const struct {
        const char* name;
        std::optional<Size> size;
        double scale;
    } cases[] = {
        {"lx", Size{3, 5}, 1},               // the file
        {"10s2", Size{64, 64}, 1},           // no file: the placeholder
        {"loading@2x.gif", Size{32, 32}, 2},  // a file that is no PNG: the placeholder, twice as dense
        {"missing", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        const auto image = store.image(c.name);
        ASSERT_EQ(image.has_value(), c.size.has_value()) << c.name;
        if (!image) continue;
        EXPECT_EQ(image->size(), *c.size) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
    }
    EXPECT_EQ(store.image("lx")->pixel(1, 1), Color::rgb(1, 0, 0));
    // Decoded once: the pixels are shared after the file has gone.
    std::filesystem::remove(folder_ / "images" / "lx.png");
    EXPECT_EQ(store.image("lx")->pixel(1, 1), Color::rgb(1, 0, 0));
}

// Neither a manifest nor a picture is read unless it is a regular file inside the folder: the
// store starts with no images rather than waiting on a FIFO or filling memory from a device, and
// a picture linked from elsewhere is drawn as its placeholder.
TEST_F(ImageStoreTest, OnlyRegularFilesInsideTheFolderAreRead) {
    namespace fs = std::filesystem;
    const auto manifest = folder_ / "images.manifest";
    for (const auto& make : std::initializer_list<std::function<void()>>{
             [&] { ASSERT_EQ(::mkfifo(manifest.c_str(), 0600), 0); },
             [&] { fs::create_symlink("/dev/zero", manifest); },
         }) {
        // remove does not fail on a missing path, so the first pass starts clean and the second
        // clears away the FIFO.
        fs::remove(manifest);
        make();
        ImageStore store(folder_);
        // Both kinds of manifest leave the store unlisted and with no names.
        EXPECT_FALSE(store.listed());
        EXPECT_FALSE(store.contains("lx"));
    }

    fs::remove(manifest);
    std::ofstream(manifest) << "lx.png\nred.png\n";
    fs::create_directories(folder_ / "images");
    // A sibling path made by suffixing the folder's own name, so the link target sits next to the
    // folder, not in it.
    const auto outside = folder_.string() + "-outside.png";
    ASSERT_TRUE(Image::filled(3, 5, Color::rgb(1, 0, 0))->writePng(outside));
    ASSERT_TRUE(Image::filled(3, 5, Color::rgb(1, 0, 0))->writePng(folder_ / "red.png"));
    // lx links out of the folder; red links back into it by a relative path. Only the second is
    // followed.
    fs::create_symlink(outside, folder_ / "images" / "lx.png");
    fs::create_symlink("../red.png", folder_ / "images" / "red.png");
    ImageStore store(folder_);
    // 64 x 64 is the placeholder's size, and flatColorOf has a value for a name drawn as a
    // placeholder.
    EXPECT_EQ(store.image("lx")->size(), (Size{64, 64}));
    EXPECT_TRUE(store.flatColorOf("lx"));
    EXPECT_EQ(store.image("red")->size(), (Size{3, 5}));
    // The outside file is not under the scratch folder, so it is removed by hand.
    fs::remove(outside);
}

TEST_F(ImageStoreTest, ANamedImageIsOneEntryUnderItsManifestName) {
    std::filesystem::create_directories(folder_ / "images");
    ASSERT_TRUE(Image::filled(3, 5, Color::rgb(1, 0, 0))->writePng(folder_ / "images" / "lx.png"));
    ImageStore store(folder_);

    const auto entry = store.namedImage("lx");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "lx.png");
    ASSERT_TRUE(entry->image);
    EXPECT_EQ(entry->image->size(), (Size{3, 5}));
    // Looked up with or without .png, the name resolves to the same entry.
    EXPECT_EQ(store.namedImage("lx.png"), entry);
    EXPECT_FALSE(store.namedImage("missing"));
}

TEST(ImageStorePlaceholder, ARoundedSquareColouredByItsName) {
    // The placeholder depends only on its name: the same name gives the same centre colour,
    // another name gives another, and the corners are rounded to clear.
    const auto first = ImageStore::placeholder("基站.png");
    const auto second = ImageStore::placeholder("搜索.png");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pixel(0, 0), Color::clear()) << "rounded corner";
    EXPECT_EQ(first->pixel(32, 32).alpha, 1);
    EXPECT_EQ(first->pixel(32, 32), ImageStore::placeholder("基站.png")->pixel(32, 32)) << "the same every time";
    EXPECT_NE(first->pixel(32, 32), second->pixel(32, 32));
}

}  // namespace
}  // namespace platform::ui
