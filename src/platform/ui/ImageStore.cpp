#include "platform/ui/ImageStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform::ui {

namespace {

constexpr const char* kManifest = "images.manifest";

std::filesystem::path locateResources() {
    if (const char* env = std::getenv("TRACKER_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return "resources";
    for (; !dir.empty(); dir = dir.parent_path()) {
        auto candidate = dir / "resources";
        if (std::filesystem::exists(candidate / kManifest, ec)) return candidate;
        if (dir == dir.root_path()) break;
    }
    return "resources";
}

constexpr int kPlaceholderPixels = 64;
constexpr double kPlaceholderCornerPixels = 10;

// "name@2x.png" is drawn at twice the density: 2 pixels a point.
double scaleOf(std::string_view name) {
    const auto at = name.rfind('@');
    if (at == std::string_view::npos || at + 2 >= name.size()) return 1;
    const char digit = name[at + 1];
    const bool suffix = name[at + 2] == 'x' && (at + 3 == name.size() || name[at + 3] == '.');
    return suffix && digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

// FNV-1a: the same number for the same name on every machine and run.
std::uint32_t stableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// A colour of the hue (degrees) at a fixed saturation and value, light enough to read text on.
Color hueColor(double hue) {
    constexpr double kSaturation = 0.55;
    constexpr double kValue = 0.85;
    const double chroma = kValue * kSaturation;
    const double sector = hue / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    const double m = kValue - chroma;
    return Color::rgb(r + m, g + m, b + m);
}

std::shared_ptr<ImageStore>& installed() {
    static std::shared_ptr<ImageStore> store;
    return store;
}

}  // namespace

ImageStore::ImageStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::ifstream in(folder_ / kManifest);
    std::string line;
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
    if (it == decoded_.end()) {
        it = decoded_.emplace(name, std::make_shared<const NamedImage>(NamedImage{name, decode(name)})).first;
    }
    return it->second;
}

std::optional<Image> ImageStore::decode(const std::string& name) const {
    if (auto file = Image::fromFile(folder_ / "images" / name, scaleOf(name))) return file;
    return placeholder(name);
}

std::optional<Image> ImageStore::placeholder(std::string_view name) {
    const double scale = scaleOf(name);
    return Image::filled(kPlaceholderPixels, kPlaceholderPixels, hueColor(stableHash(name) % 360),
                         kPlaceholderCornerPixels / scale, scale);
}

}  // namespace platform::ui
