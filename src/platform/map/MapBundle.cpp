/*
 * Joins kFolder and fileName, and returns the result only when the image store holds that
 * resource. An empty name gives none.
 */
#include "platform/map/MapBundle.h"

#include "platform/ui/ImageStore.h"

namespace platform::map {

std::optional<std::string> MapBundle::pathFor(std::string_view fileName) {
    if (fileName.empty()) return std::nullopt;
    std::string path(kFolder);
    path += '/';
    path += fileName;
    if (!ui::ImageStore::shared().contains(path)) return std::nullopt;
    return path;
}

}  // namespace platform::map
