#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/Camera.h"
#include "platform/kits/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// Reads a device's IMEI from a printed code, live through the camera (QR, EAN-13, EAN-8,
// Code 128) or from a picture of the album (QR), and hands the text to the add-device screen
// with the notification "sendDeviceMessage" once it has closed.
class Scan_VC : public platform::ui::ViewController,
                public platform::ui::AlertViewDelegate,
                public platform::kits::ImagePickerControllerDelegate {
public:
    static constexpr int kAlbumResultTag = 100;
    static constexpr int kNoCodeTag = 101;
    static constexpr double kNetHeight = 241;
    static constexpr const char* kNetAnimationKey = "translationAnimation";

    // The scan net's endless slide through the window, as its layer carries it (it is not drawn).
    struct NetAnimation {
        std::string keyPath;
        double by = 0;
        double duration = 0;
        float repeatCount = 0;
        // The layer's timing, in seconds of the main loop's clock.
        double timeOffset = 0;
        double beginTime = 0;
        double speed = 1;
    };

    ~Scan_VC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;
    void imagePickerController(platform::kits::ImagePickerController& picker,
                               const platform::ui::Image& originalImage) override;

    void captureOutput(const std::vector<platform::kits::MetadataObject>& objects);
    void myAlbum();
    void openFlash(platform::ui::Button& button);
    void turnTorchOn(bool on);
    void disMiss();
    // The region read by the camera, in its normalised coordinates (axes swapped against the
    // portrait screen): centred in the view whatever the window's place.
    static platform::ui::Rect getScanCrop(platform::ui::Rect rect, platform::ui::Rect readerViewBounds);

    const std::string& content() const { return content_; }
    const std::shared_ptr<platform::ui::View>& scanWindow() const { return scanWindow_; }
    const std::shared_ptr<platform::ui::ImageView>& scanNetImageView() const { return scanNetImageView_; }
    std::shared_ptr<platform::ui::View> maskView() const { return maskView_.lock(); }
    const std::shared_ptr<platform::ui::View>& preview() const { return preview_; }
    const std::optional<NetAnimation>& netAnimation() const { return netAnimation_; }

private:
    void setupMaskView();
    void setupTipTitleView();
    void setupNavView();
    void setupScanWindowView();
    void beginScanning();
    void resumeAnimation();
    void showAlbumResult();
    // Closes the scanner; with a hand-over the text goes out once it has gone.
    void close(bool handOver);
    // A dialog or the picker is up: nothing more is read.
    bool isBusy() const;
    void addNavButton(platform::ui::Rect frame, const char* image,
                      std::function<void(Scan_VC&, platform::ui::Button&)> action);

    std::string content_;
    bool sessionStarted_ = false;
    bool closed_ = false;
    std::weak_ptr<platform::ui::View> maskView_;
    std::shared_ptr<platform::ui::View> scanWindow_;
    std::shared_ptr<platform::ui::ImageView> scanNetImageView_;
    std::shared_ptr<platform::ui::View> preview_;
    std::optional<NetAnimation> netAnimation_;
    std::weak_ptr<platform::ui::AlertView> dialog_;
};

}  // namespace tracker
