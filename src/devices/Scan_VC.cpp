/*
 * Builds a scanner over a live camera preview: a translucent mask with a clear square, a tip,
 * three buttons and a scan window, the only region the camera reads, with a net sliding through
 * it. A code read by the camera or found in an album picture is kept in content_ and shown in a
 * dialog. Answering a delegated dialog closes the screen and hands the text over when that is
 * chosen. closed_, a visible dialog_ or a presented picker make isBusy true, which stops further
 * reads and album opens.
 */
#include "devices/Scan_VC.h"

#include <chrono>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/CodeReader.h"
#include "platform/kits/PhotoLibrary.h"
#include "platform/ui/Label.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// Title of both the camera's and the album's result dialog.
constexpr const char* kResultTitle = "扫描结果";

std::string dialogMessage(const std::string& text) { return "IMEI:" + text; }

// Seconds on the main loop's clock, the base of the net animation's beginTime.
double loopSeconds() {
    return std::chrono::duration<double>(platform::mainLoop().now().time_since_epoch()).count();
}

}  // namespace

// Stops only a camera this screen started.
Scan_VC::~Scan_VC() {
    if (sessionStarted_) platform::kits::camera().stopRunning();
}

void Scan_VC::viewDidLoad() {
    view()->setClipsToBounds(true);
    setupMaskView();
    setupTipTitleView();
    setupNavView();
    setupScanWindowView();
    beginScanning();
}

void Scan_VC::setupMaskView() {
    const double width = view()->frame().width;
    // 130 wider than the view, centred, with a 100-point dark border: for a 375-wide view the mask
    // spans -65 to 440, and its clear inside runs 35 to 340 across and 100 to 405 down, about the
    // scan window.
    const double side = width + 130;
    auto mask = std::make_shared<platform::ui::View>(Rect{(width - side) / 2, 0, side, side});
    mask->setBackgroundColor(platform::ui::Color::clear());
    mask->setBorderWidth(100);
    mask->setBorderColor(platform::ui::Color::rgb(0, 0, 0, 0.7));
    view()->addSubview(mask);
    maskView_ = mask;
}

void Scan_VC::setupTipTitleView() {
    using namespace platform::ui;
    const double width = view()->frame().width;
    const double height = view()->frame().height;
    auto mask = maskView_.lock();
    // The tip area begins under the mask; when the mask is gone, its height, width + 130, stands
    // in.
    const double top = mask ? mask->frame().y + mask->frame().height : width + 130;
    auto tip = std::make_shared<View>(Rect{0, top, width, height});
    tip->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
    view()->addSubview(tip);
    auto label = std::make_shared<Label>(Rect{0, height * 0.9 - 200, width, 100});
    label->setText("将取景框对准二维码，即可自动扫描");
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(2);
    label->setFont(Font::system(12));
    label->setBackgroundColor(Color::clear());
    tip->addSubview(label);
}

// Actions receive the controller and the tapped button; the weak capture keeps the button from
// holding the screen.
void Scan_VC::addNavButton(Rect frame, const char* image,
                           std::function<void(Scan_VC&, platform::ui::Button&)> action) {
    auto button = std::make_shared<platform::ui::Button>(frame);
    button->setBackgroundImage(image);
    std::weak_ptr<Scan_VC> weak = std::static_pointer_cast<Scan_VC>(shared_from_this());
    button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak, action](platform::ui::Control& control) {
        if (auto me = weak.lock()) action(*me, static_cast<platform::ui::Button&>(control));
    });
    view()->addSubview(button);
}

void Scan_VC::setupNavView() {
    const double width = view()->frame().width;
    addNavButton({20, 30, 25, 25}, "qrcode_scan_titlebar_back_nor",
                 [](Scan_VC& me, platform::ui::Button&) { me.disMiss(); });
    addNavButton({width / 2 - 17.5, 20, 35, 49}, "qrcode_scan_btn_photo_down",
                 [](Scan_VC& me, platform::ui::Button&) { me.myAlbum(); });
    addNavButton({width - 55, 20, 35, 49}, "qrcode_scan_btn_flash_down",
                 [](Scan_VC& me, platform::ui::Button& button) { me.openFlash(button); });
}

void Scan_VC::setupScanWindowView() {
    const double width = view()->frame().width;
    // Centred with 30 points on each side; the 18-point corner images put the far ones at side −
    // 18, so a 375-wide view gives 315 and 297.
    const double side = width - 60;
    scanWindow_ = std::make_shared<platform::ui::View>(Rect{30, 100, side, side});
    scanWindow_->setClipsToBounds(true);
    view()->addSubview(scanWindow_);
    const double far = width - 78;
    const std::pair<const char*, platform::ui::Point> corners[] = {
        {"scan_1", {0, 0}}, {"scan_2", {far, 0}}, {"scan_3", {0, far}}, {"scan_4", {far, far}}};
    for (const auto& [image, origin] : corners) {
        scanWindow_->addSubview(std::make_shared<platform::ui::ImageView>(Rect{origin.x, origin.y, 18, 18}, image));
    }
}

// The rect's origin is ignored. A 315 square in a 375×667 view gives x (667−315)/2/667 ≈ 0.264, y
// (375−315)/2/375 = 0.08, width 315/667 ≈ 0.472, height 0.84.
Rect Scan_VC::getScanCrop(Rect rect, Rect readerViewBounds) {
    const double w = rect.width, h = rect.height;
    const double viewWidth = readerViewBounds.width, viewHeight = readerViewBounds.height;
    return {((viewHeight - h) / 2) / viewHeight, ((viewWidth - w) / 2) / viewWidth, h / viewHeight, w / viewWidth};
}

void Scan_VC::beginScanning() {
    auto& camera = platform::kits::camera();
    // Without an input the scanner shows its frame only; the album and closing still work.
    if (!camera.canMakeInput()) return;
    platform::kits::CaptureSettings settings;
    settings.types = {platform::kits::CodeType::QR, platform::kits::CodeType::EAN13, platform::kits::CodeType::EAN8,
                      platform::kits::CodeType::Code128};
    settings.rectOfInterest = getScanCrop(scanWindow_->bounds(), view()->frame());
    settings.previewSize = view()->bounds().size();
    std::weak_ptr<Scan_VC> weak = std::static_pointer_cast<Scan_VC>(shared_from_this());
    settings.callback = [weak](const std::vector<platform::kits::MetadataObject>& objects) {
        if (auto me = weak.lock()) me->captureOutput(objects);
    };
    preview_ = std::make_shared<platform::ui::View>(view()->bounds());
    preview_->setAccessibilityIdentifier("camera preview");
    // Index 0 puts the preview under the mask, the tip and the buttons.
    view()->insertSubview(preview_, 0);
    camera.startRunning(std::move(settings));
    // Set only once the camera runs, so close and the destructor stop only a session this screen
    // started.
    sessionStarted_ = true;
}

void Scan_VC::viewWillAppear(bool) { resumeAnimation(); }

void Scan_VC::resumeAnimation() {
    // A later appearance resumes the existing animation from its stored offset: an offset of 0.4
    // at loop time 100 gives beginTime 99.6.
    if (netAnimation_) {
        const double paused = netAnimation_->timeOffset;
        netAnimation_->timeOffset = 0;
        netAnimation_->beginTime = loopSeconds() - paused;
        netAnimation_->speed = 1;
        return;
    }
    const double side = scanWindow_->frame().width;
    // The net starts just above the window, at y −241, and slides one window side down each
    // second, repeating without end.
    scanNetImageView_ = std::make_shared<platform::ui::ImageView>(Rect{0, -kNetHeight, side, kNetHeight}, "scan_net");
    netAnimation_ = NetAnimation{"transform.translation.y", side, 1, std::numeric_limits<float>::max()};
    netAnimation_->beginTime = loopSeconds();
    scanWindow_->addSubview(scanNetImageView_);
}

bool Scan_VC::isBusy() const {
    auto dialog = dialog_.lock();
    return closed_ || (dialog && dialog->isVisible()) || presentedViewController();
}

void Scan_VC::captureOutput(const std::vector<platform::kits::MetadataObject>& objects) {
    if (objects.empty() || isBusy()) return;
    // One hit ends the scanning for good.
    platform::kits::camera().stopRunning();
    content_ = objects.front().stringValue;
    auto dialog = platform::ui::AlertView::create(kResultTitle, dialogMessage(content_),
                                                  weakSelf<platform::ui::AlertViewDelegate>(), "取消", {"添加设备"});
    dialog_ = dialog;
    dialog->show();
}

void Scan_VC::myAlbum() {
    platform::log("我的相册");
    // Checked after the log, so a busy screen opens no picker.
    if (isBusy()) return;
    using platform::kits::ImagePickerSourceType;
    if (!platform::kits::photoLibrary().isSourceTypeAvailable(ImagePickerSourceType::SavedPhotosAlbum)) {
        auto alert = platform::ui::AlertView::create("提示", "设备不支持访问相册，请在设置->隐私->照片中进行设置！", {},
                                                     "确定");
        // Kept in dialog_ so reads pause while it is up; with no delegate, it leaves the screen
        // open.
        dialog_ = alert;
        alert->show();
        return;
    }
    auto picker = std::make_shared<platform::kits::ImagePickerController>();
    picker->setSourceType(ImagePickerSourceType::SavedPhotosAlbum);
    picker->setModalTransitionStyle(platform::kits::ModalTransitionStyle::FlipHorizontal);
    picker->setDelegate(weakSelf<platform::kits::ImagePickerControllerDelegate>());
    presentViewController(picker, true);
}

void Scan_VC::imagePickerController(platform::kits::ImagePickerController&, const platform::ui::Image& originalImage) {
    std::weak_ptr<Scan_VC> weak = std::static_pointer_cast<Scan_VC>(shared_from_this());
    // The picture is read only once the picker has been dismissed, and only QR codes are looked
    // for.
    dismissViewControllerAnimated(true, [weak, originalImage] {
        auto me = weak.lock();
        if (!me) return;
        const auto found = platform::kits::CodeReader::read(originalImage, {platform::kits::CodeType::QR});
        if (found.empty()) {
            auto alert = platform::ui::AlertView::create("提示", "该图片没有包含一个二维码！", {}, "确定");
            // No delegate: the screen stays open and the user may pick again.
            alert->setTag(kNoCodeTag);
            me->dialog_ = alert;
            alert->show();
            return;
        }
        me->content_ = found.front().stringValue;
        me->showAlbumResult();
    });
}

void Scan_VC::showAlbumResult() {
    auto dialog = platform::ui::AlertView::create(kResultTitle, dialogMessage(content_),
                                                  weakSelf<platform::ui::AlertViewDelegate>(), "确定");
    // Its single button is index 0, so the tag is what tells alertView to hand over.
    dialog->setTag(kAlbumResultTag);
    dialog_ = dialog;
    dialog->show();
}

void Scan_VC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // The album's dialog has one button, which hands over; the camera's hands over with its second.
    const bool handOver = alertView.tag() == kAlbumResultTag || buttonIndex == 1;
    // Every delegated dialog ends the screen; only the hand-over differs.
    close(handOver);
}

void Scan_VC::openFlash(platform::ui::Button& button) {
    platform::log("闪光灯");
    // The selected state is the wanted torch state, and it toggles even where the device has no
    // torch.
    button.setSelected(!button.isSelected());
    turnTorchOn(button.isSelected());
}

void Scan_VC::turnTorchOn(bool on) {
    auto& camera = platform::kits::camera();
    // A torch, a flash and the configuration lock are all required; without any of them nothing
    // changes.
    if (!camera.hasTorch() || !camera.hasFlash()) return;
    if (!camera.lockForConfiguration()) return;
    camera.setTorchMode(on);
    camera.setFlashMode(on);
    camera.unlockForConfiguration();
}

void Scan_VC::disMiss() { close(false); }

void Scan_VC::close(bool handOver) {
    // Runs once; a later dialog answer or back tap does nothing.
    if (closed_) return;
    closed_ = true;
    if (sessionStarted_) platform::kits::camera().stopRunning();
    if (!handOver) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The text is copied as it is at closing and posted only after the dismissal completes.
    dismissViewControllerAnimated(true, [text = content_] {
        platform::notificationCenter().post("sendDeviceMessage", {{"content", text}});
    });
}

}  // namespace tracker
