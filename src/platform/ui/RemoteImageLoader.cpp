/*
 * Finds pictures in two places before fetching. shown_ maps each address to a weak handle that
 * finds a picture while any copy of it lives. kept_ holds strong copies, most recent first, within
 * a byte budget. load checks held, answers at once with none for an address that is no web
 * address, and otherwise sends a GET whose answer is size-checked and decoded as PNG, then passed
 * to keep before done runs.
 */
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

void RemoteImageLoader::clear() {
    shown_.clear();
    kept_.clear();
    keptBytes_ = 0;
}

std::optional<Image> RemoteImageLoader::held(const std::string& url) {
    const auto it = shown_.find(url);
    if (it == shown_.end()) return std::nullopt;
    auto picture = it->second.lock();
    // An expired handle is dropped on lookup.
    if (!picture) shown_.erase(it);
    return picture;
}

void RemoteImageLoader::keep(const std::string& url, const Image& picture) {
    // Drops every expired handle on each keep, so addresses of pictures no longer held do not pile
    // up.
    std::erase_if(shown_, [](const auto& entry) { return entry.second.expired(); });
    shown_.insert_or_assign(url, Image::Weak(picture));
    // An address kept again loses its old entry and bytes first, so it is counted once and moves
    // to the front.
    if (const auto old = std::ranges::find(kept_, url, &decltype(kept_)::value_type::first); old != kept_.end()) {
        keptBytes_ -= old->second.byteCount();
        kept_.erase(old);
    }
    const auto bytes = picture.byteCount();
    // A picture larger than the whole budget, say 20 MB against 16 MB, is only tracked weakly and
    // evicts nothing.
    if (bytes > kKeptBytes) return;
    kept_.emplace_front(url, picture);
    keptBytes_ += bytes;
    // Evicts from the oldest end: 10 MB kept plus 8 MB new is 18 MB, so the oldest entries go
    // until the total is at most 16 MB.
    while (keptBytes_ > kKeptBytes) {
        keptBytes_ -= kept_.back().second.byteCount();
        kept_.pop_back();
    }
}

void RemoteImageLoader::load(const std::string& url, std::function<void(std::optional<Image>)> done) {
    if (auto picture = held(url)) {
        // A hit also moves the picture to the front of kept_.
        keep(url, *picture);
        done(std::move(*picture));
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
            if (picture) keep(url, *picture);
            done(std::move(picture));
        },
        [done](net::Error) { done(std::nullopt); });
}

}  // namespace platform::ui
