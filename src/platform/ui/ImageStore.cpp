#include "platform/ui/ImageStore.h"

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

}  // namespace platform::ui
