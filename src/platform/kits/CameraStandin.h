#pragma once

#include <optional>
#include <vector>

#include "platform/kits/Camera.h"
#include "platform/ui/Image.h"

namespace platform::kits {

// The program's camera: it sees the picture last shown to it, as the whole preview
// (aspect-filled), and reads codes of the session's types only inside the rect of interest.
// Its torch and flash keep their modes.
class CameraStandin final : public Camera {
public:
    bool canMakeInput() const override { return true; }
    void startRunning(CaptureSettings settings) override;
    void stopRunning() override { running_ = false; }
    bool isRunning() const override { return running_; }

    bool hasTorch() const override { return true; }
    bool hasFlash() const override { return true; }
    bool lockForConfiguration() override { return true; }
    void setTorchMode(bool on) override { torchOn_ = on; }
    void setFlashMode(bool on) override { flashOn_ = on; }
    void unlockForConfiguration() override {}
    bool torchOn() const { return torchOn_; }
    bool flashOn() const { return flashOn_; }

    // Shows the picture to the running session: the codes read, handed to the session's
    // callback on the main loop. None when no session runs.
    std::optional<std::vector<MetadataObject>> show(const ui::Image& picture);

    // The pixels of a picture, aspect-filled into the preview, that lie inside the rect of
    // interest (normalised, axes swapped).
    static ui::Rect regionOfInterest(ui::Size picturePixels, ui::Size preview, ui::Rect rectOfInterest);

private:
    CaptureSettings settings_;
    bool running_ = false;
    bool torchOn_ = false;
    bool flashOn_ = false;
};

}  // namespace platform::kits
