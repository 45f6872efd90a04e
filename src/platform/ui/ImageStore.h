#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/ResourceFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/NamedImage.h"

namespace platform::ui {

// The application's images, known by the names listed in the resource folder's
// "images.manifest" (one file name per line). A name without an extension finds the ".png" of
// that name; a name the manifest does not hold is no image. The pixels of an image come from
// the PNG file of its name under the folder's "images", and where there is none (or it cannot be
// read: see ResourceFolder), from a generated placeholder. The folder also holds the other
// resources (the province list, the video), so screens ask the store for it.
class ImageStore {
public:
    explicit ImageStore(std::filesystem::path folder);
    explicit ImageStore(platform::ResourceFolder resources);

    // The program's store, of the resources ResourceFolder::locate finds above the executable,
    // else of the source tree the program was built from.
    static ImageStore& shared();
    // Replaces the program's store (tests point it at a folder of their own).
    static void install(std::shared_ptr<ImageStore> store);

    const platform::ResourceFolder& resources() const { return resources_; }
    const std::filesystem::path& folder() const { return resources_.path(); }
    // Whether the folder has a manifest to read: without one the store holds no image.
    bool listed() const { return listed_; }

    // The manifest name of the image, or none when there is no such image.
    std::optional<std::string> imageNamed(std::string_view name) const;
    bool contains(std::string_view name) const { return imageNamed(name).has_value(); }
    // The pixels of the image; none when there is no such image. "@2x" in the name gives scale 2.
    // Each image is decoded once: every later call shares its pixels, which never change.
    std::optional<Image> image(std::string_view name) const;
    // The image with its manifest name, the same entry at every call; none when there is no
    // such image or its pixels cannot be had.
    std::shared_ptr<const NamedImage> namedImage(std::string_view name) const;

    // The colour of the image's placeholder when it has no file, else none: a pattern of a
    // placeholder is painted flat rather than as a quilt of labelled squares.
    std::optional<Color> flatColorOf(std::string_view name) const;

    // The stand-in for an image without a file (PlaceholderImage).
    static std::optional<Image> placeholder(std::string_view name);
    // "name@2x.png" is drawn at twice the density: 2 pixels a point.
    static double scaleOf(std::string_view name);

private:
    NamedImage decode(const std::string& name) const;
    const std::shared_ptr<const NamedImage>& decoded(const std::string& name) const;

    platform::ResourceFolder resources_;
    bool listed_ = false;
    std::set<std::string, std::less<>> names_;
    mutable std::mutex decodedLock_;
    mutable std::map<std::string, std::shared_ptr<const NamedImage>, std::less<>> decoded_;
};

}  // namespace platform::ui
