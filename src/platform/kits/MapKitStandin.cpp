#include "platform/kits/MapKitStandin.h"

namespace platform::kits {

bool MapKitStandin::start(const Secret& accessKey, std::weak_ptr<MapKitGeneralDelegate> generalDelegate) {
    delegate_ = std::move(generalDelegate);
    started_ = !accessKey.empty();
    return started_;
}

}  // namespace platform::kits
