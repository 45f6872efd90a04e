#include "platform/ui/RemoteImageLoader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/net/Http.h"

namespace platform::ui {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// An http(s) URL with something after the scheme; anything else is never fetched.
bool isWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

}  // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    static RemoteImageLoader loader;
    return loader;
}

void RemoteImageLoader::load(const std::string& url, std::function<void(std::optional<Image>)> done) {
    if (auto held = cache_.find(url); held != cache_.end()) {
        done(held->second);
        return;
    }
    if (!isWebAddress(url)) {
        done(std::nullopt);
        return;
    }
    net::http().get(
        {url, {}, {}},
        [this, url, done](net::Response response) {
            std::optional<Image> picture;
            if (response.body.size() <= kMaxBytes) picture = Image::fromPng(response.body);
            if (picture) cache_.insert_or_assign(url, *picture);
            done(std::move(picture));
        },
        [done](net::Error) { done(std::nullopt); });
}

}  // namespace platform::ui
