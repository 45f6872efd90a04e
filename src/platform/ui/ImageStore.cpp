#include "platform/ui/ImageStore.h"

#include "platform/ui/PlaceholderImage.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform::ui {

namespace {

constexpr const char* kManifest = "images.manifest";

bool holdsManifest(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kManifest, ec);
}

// The folder named by TRACKER_RESOURCES; else the first "resources" holding a manifest above the
// program, for a build inside the source tree; else the source tree's own, wherever the build lies.
std::filesystem::path locateResources() {
    if (const char* env = std::getenv("TRACKER_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !ec && !dir.empty(); dir = dir.parent_path()) {
        if (holdsManifest(dir / "resources")) return dir / "resources";
        if (dir == dir.root_path()) break;
    }
    return TRACKER_SOURCE_RESOURCES;
}

std::shared_ptr<ImageStore>& installed() {
    static std::shared_ptr<ImageStore> store;
    return store;
}

}  // namespace

ImageStore::ImageStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::ifstream in(folder_ / kManifest);
    std::string line;
    listed_ = in.is_open();
    while (std::getline(in, line)) {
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
    if (auto it = names_.find(name); it != names_.end()) return *it;
    if (auto it = names_.find(std::string(name) + ".png"); it != names_.end()) return *it;
    return std::nullopt;
}

std::optional<Image> ImageStore::image(std::string_view name) const {
    const auto found = imageNamed(name);
    if (!found) return std::nullopt;
    std::lock_guard lock(decodedLock_);
    return decoded(*found)->image;
}

std::shared_ptr<const NamedImage> ImageStore::namedImage(std::string_view name) const {
    const auto found = imageNamed(name);
    if (!found) return nullptr;
    std::lock_guard lock(decodedLock_);
    const auto& entry = decoded(*found);
    return entry->image ? entry : nullptr;
}

const std::shared_ptr<const NamedImage>& ImageStore::decoded(const std::string& name) const {
    auto it = decoded_.find(name);
    if (it == decoded_.end()) it = decoded_.emplace(name, std::make_shared<const NamedImage>(decode(name))).first;
    return it->second;
}

NamedImage ImageStore::decode(const std::string& name) const {
    if (auto file = Image::fromFile(folder_ / "images" / name, scaleOf(name))) return {name, std::move(file), false};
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
