#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform::ui {

// The application's images, known by the names listed in the resource folder's
// "images.manifest" (one file name per line). A name without an extension finds the ".png" of
// that name; a name the manifest does not hold is no image. The folder also holds the other
// resources (layouts, lists, video), so screens ask the store where it is.
class ImageStore {
public:
    explicit ImageStore(std::filesystem::path folder);

    // The program's store: the folder named by TRACKER_RESOURCES, else the first "resources"
    // folder holding a manifest found above the executable.
    static ImageStore& shared();
    // Replaces the program's store (tests point it at a folder of their own).
    static void install(std::shared_ptr<ImageStore> store);

    const std::filesystem::path& folder() const { return folder_; }

    // The manifest name of the image, or none when there is no such image.
    std::optional<std::string> imageNamed(std::string_view name) const;
    bool contains(std::string_view name) const { return imageNamed(name).has_value(); }

private:
    std::filesystem::path folder_;
    std::set<std::string, std::less<>> names_;
};

}  // namespace platform::ui
