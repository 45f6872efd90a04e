#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace platform::ui {

// Pictures at http(s) addresses, fetched with a GET on the installed transport and kept in
// memory once loaded, so that each address is fetched once.
class RemoteImageLoader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;

    static RemoteImageLoader& shared();

    // `done` gets the PNG picture at the address: at once when it is held, else on the main loop
    // when the answer arrives. None, at once, for an address that is no http(s) URL; none later
    // when the request fails or the answer is larger than kMaxBytes or no PNG, or has more pixels
    // than the setting picture_pixel_limit (see Image::fromPng).
    void load(const std::string& url, std::function<void(std::optional<Image>)> done);
    // Lets every held picture go.
    void clear() { cache_.clear(); }

private:
    // The one loader lives as long as the program, so a late answer always finds it.
    RemoteImageLoader() = default;

    std::map<std::string, Image, std::less<>> cache_;
};

}  // namespace platform::ui
