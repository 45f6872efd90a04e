/*
 * Names the code types for display and keeps the process-wide camera, which is a CameraStandin
 * until installCamera puts another in its place.
 */
#include "platform/kits/Camera.h"

#include "platform/core/Seam.h"
#include "platform/kits/CameraStandin.h"

namespace platform::kits {

namespace {
constinit Seam<Camera> seam;
}

std::string_view codeTypeName(CodeType type) {
    switch (type) {
        case CodeType::QR: return "QR";
        case CodeType::EAN13: return "EAN-13";
        case CodeType::EAN8: return "EAN-8";
        case CodeType::Code128: return "Code 128";
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

Camera& camera() {
    return seam.get([] { return std::make_shared<CameraStandin>(); });
}

void installCamera(std::shared_ptr<Camera> c) { seam.install(std::move(c)); }

}  // namespace platform::kits
