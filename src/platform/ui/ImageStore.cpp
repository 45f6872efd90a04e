/*
 * Builds the image store from a resource folder. The constructor reads the manifest into a set of
 * names, and each lookup matches a requested name against that set: the name as given first, then
 * with ".png" added. Pixels are decoded on first request through decoded(), which keeps one shared
 * NamedImage per manifest name under decodedLock_, so image, namedImage and flatColorOf all use
 * the same entry. A file that cannot be read or decoded gives an entry marked as a placeholder.
 * shared() builds a store for the whole process on first use, unless install() has already put one
 * in the slot.
 */
#include "platform/ui/ImageStore.h"

#include "platform/ui/PlaceholderImage.h"

#include <sstream>
#include <system_error>

namespace platform::ui {

namespace {

// Far above the real files: the manifest is a few KiB, a picture some tens.
constexpr std::size_t kManifestCap = 1024 * 1024;
constexpr std::size_t kPictureCap = 8 * 1024 * 1024;

// For a build outside the source tree, the source tree's own resources come last.
platform::ResourceFolder locateResources() {
    // When the executable's link cannot be read, an empty path is passed as the program's folder.
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return platform::ResourceFolder::locate(platform::processEnvironment, ec ? std::filesystem::path() : program.parent_path(),
                                            TRACKER_SOURCE_RESOURCES);
}

// A function-local static, so shared() and install() both read and replace this one slot.
std::shared_ptr<ImageStore>& installed() {
    static std::shared_ptr<ImageStore> store;
    return store;
}

}  // namespace

ImageStore::ImageStore(std::filesystem::path folder) : ImageStore(platform::ResourceFolder(std::move(folder))) {}

ImageStore::ImageStore(platform::ResourceFolder resources) : resources_(std::move(resources)) {
    const auto manifest = resources_.read(platform::ResourceFolder::kManifest, kManifestCap);
    // Without a manifest, names_ stays empty and every lookup finds nothing.
    listed_ = manifest.has_value();
    if (!manifest) return;
    std::istringstream lines(*manifest);
    for (std::string line; std::getline(lines, line);) {
        // Drops a trailing carriage return so a manifest with CRLF line ends gives the same names.
        // Blank lines are skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names_.insert(line);
    }
}

ImageStore& ImageStore::shared() {
    auto& store = installed();
    if (!store) store = std::make_shared<ImageStore>(locateResources());
    return *store;
}

void ImageStore::install(std::shared_ptr<ImageStore> store) { installed() = std::move(store); }

std::optional<std::string> ImageStore::imageNamed(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    // The exact name wins, so "flag" finds "flag.png" only when the manifest has no plain "flag".
    if (auto it = names_.find(name); it != names_.end()) return *it;
    if (auto it = names_.find(std::string(name) + ".png"); it != names_.end()) return *it;
    return std::nullopt;
}

std::optional<Image> ImageStore::image(std::string_view name) const {
    const auto found = imageNamed(name);
    if (!found) return std::nullopt;
    // The lock is held through the decode, so two threads asking for a new name still decode it
    // once.
    std::lock_guard lock(decodedLock_);
    return decoded(*found)->image;
}

std::shared_ptr<const NamedImage> ImageStore::namedImage(std::string_view name) const {
    const auto found = imageNamed(name);
    if (!found) return nullptr;
    std::lock_guard lock(decodedLock_);
    const auto& entry = decoded(*found);
    // An entry whose placeholder could not be made has no image and is reported as none, but it
    // stays cached.
    return entry->image ? entry : nullptr;
}

const std::shared_ptr<const NamedImage>& ImageStore::decoded(const std::string& name) const {
    auto it = decoded_.find(name);
    // A failed read is cached as a placeholder entry too, so the file is not looked for again.
    // std::map keeps the returned reference valid across later inserts.
    if (it == decoded_.end()) it = decoded_.emplace(name, std::make_shared<const NamedImage>(decode(name))).first;
    return it->second;
}

NamedImage ImageStore::decode(const std::string& name) const {
    if (auto bytes = resources_.read(std::filesystem::path("images") / name, kPictureCap)) {
        if (auto file = Image::fromPng(*bytes, scaleOf(name))) return {name, std::move(file), false};
    }
    return {name, placeholder(name), true};
}

std::optional<Color> ImageStore::flatColorOf(std::string_view name) const {
    const auto found = imageNamed(name);
    if (!found) return std::nullopt;
    std::lock_guard lock(decodedLock_);
    if (!decoded(*found)->placeholder) return std::nullopt;
    return PlaceholderImage::colorOf(*found);
}

double ImageStore::scaleOf(std::string_view name) {
    const auto at = name.rfind('@');
    if (at == std::string_view::npos || at + 2 >= name.size()) return 1;
    const char digit = name[at + 1];
    const bool suffix = name[at + 2] == 'x' && (at + 3 == name.size() || name[at + 3] == '.');
    return suffix && digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

std::optional<Image> ImageStore::placeholder(std::string_view name) { return PlaceholderImage::make(name); }

}  // namespace platform::ui
