#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace platform::ui {

// Pictures at http(s) addresses, fetched with a GET on the installed transport. A picture is
// found again without a fetch while a screen shows it, and the latest ones no screen shows are
// kept up to kKeptBytes of pixels: a small PNG may decode to a hundred megabytes, and a service
// may name a new address each time.
class RemoteImageLoader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kKeptBytes = 16 << 20;

    static RemoteImageLoader& shared();

    // `done` gets the PNG picture at the address: at once when it is held, else on the main loop
    // when the answer arrives. None, at once, for an address that is no http(s) URL; none later
    // when the request fails or the answer is larger than kMaxBytes or no PNG, or has more pixels
    // than the setting picture_pixel_limit (see Image::fromPng).
    void load(const std::string& url, std::function<void(std::optional<Image>)> done);
    // Lets every kept picture go.
    void clear();

private:
    // The one loader lives as long as the program, so a late answer always finds it.
    RemoteImageLoader() = default;

    std::optional<Image> held(const std::string& url);
    void keep(const std::string& url, const Image& picture);

    // Every loaded picture, until no copy of it is left.
    std::map<std::string, Image::Weak, std::less<>> shown_;
    // The latest pictures first, up to kKeptBytes.
    std::list<std::pair<std::string, Image>> kept_;
    std::size_t keptBytes_ = 0;
};

}  // namespace platform::ui
