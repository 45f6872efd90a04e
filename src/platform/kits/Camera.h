#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::kits {

enum class CodeType { QR, EAN13, EAN8, Code128 };

// "QR", "EAN-13", "EAN-8", "Code 128".
std::string_view codeTypeName(CodeType type);

// One code the camera or the still-image detector read.
struct MetadataObject {
    CodeType type;
    std::string stringValue;
};

// Called on the main loop with the codes of one frame, the first one first.
using MetadataCallback = std::function<void(const std::vector<MetadataObject>& objects)>;

// What a running capture session reads: the code types, and the rect of interest in the
// camera's normalised coordinates, whose axes are swapped against the portrait screen (x runs
// down the preview, y across it). The preview shows the frames aspect-filled in previewSize.
struct CaptureSettings {
    std::vector<CodeType> types;
    ui::Rect rectOfInterest{0, 0, 1, 1};
    ui::Size previewSize;
    MetadataCallback callback;
};

// The phone's default video capture device and one capture session on it.
class Camera {
public:
    virtual ~Camera() = default;
    // False when no input can be made from the device: there is none, or access was refused.
    virtual bool canMakeInput() const = 0;
    virtual void startRunning(CaptureSettings settings) = 0;
    virtual void stopRunning() = 0;
    virtual bool isRunning() const = 0;

    virtual bool hasTorch() const = 0;
    virtual bool hasFlash() const = 0;
    // Torch and flash modes change only while the device is locked for configuration.
    virtual bool lockForConfiguration() = 0;
    virtual void setTorchMode(bool on) = 0;
    virtual void setFlashMode(bool on) = 0;
    virtual void unlockForConfiguration() = 0;
};

// The installed camera: CameraStandin unless another was installed.
Camera& camera();
void installCamera(std::shared_ptr<Camera> camera);

}  // namespace platform::kits
