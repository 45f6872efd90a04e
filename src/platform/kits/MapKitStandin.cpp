#include "platform/kits/MapKitStandin.h"

#include <algorithm>
#include <string_view>

namespace platform::kits {

namespace {

// Keys are issued as 24 ASCII letters and digits; anything else the map service refuses.
bool isAccessKey(std::string_view key) {
    return key.size() == 24 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

}  // namespace

bool MapKitStandin::start(const Secret& accessKey, std::weak_ptr<MapKitGeneralDelegate> generalDelegate) {
    delegate_ = std::move(generalDelegate);
    started_ = isAccessKey(accessKey.reveal());
    return started_;
}

}  // namespace platform::kits
