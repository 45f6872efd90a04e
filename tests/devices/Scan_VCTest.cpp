/*
 * Drives the scanner screen through a fixture that installs fake cameras and a recording photo
 * library, then checks what appears on screen and what gets handed on. Two camera fakes are used.
 * A recorder logs each request and lets a test deliver codes directly. A standin is shown a drawn
 * picture and reports the codes it reads from it. Every hand-over is caught by observing the
 * sendDeviceMessage notification, which records the text and whether the scanner had already been
 * dismissed. Each test presents a fresh scanner with present(), which drains the loop so the
 * camera starts before anything is shown to it.
 */
#include "devices/Scan_VC.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "DeviceScreenFixture.h"
#include "devices/InsterDeviceVC.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/CameraRecorder.h"
#include "platform/kits/CameraStandin.h"
#include "platform/kits/CodeReader.h"
#include "platform/kits/PhotoLibraryRecorder.h"
#include "platform/ui/AlertView.h"
#include "samples/CodePicture.h"

namespace tracker {
namespace {

using platform::kits::CodeType;
using platform::ui::Image;
using platform::ui::Rect;
using samples::CodePicture;

// The preview is the window, 320 x 568; the camera reads the centred square of 260 points,
// from y = 154 to 414.
class Scan_VCTest : public DeviceScreenFixture {
protected:
    // The library member is already built when this body runs, because member initialisers come
    // first, so the recording library is installed before any scanner exists.
    Scan_VCTest() {
        platform::kits::installPhotoLibrary(library);
        posts = platform::notificationCenter().observe("sendDeviceMessage", [this](const platform::Notification& n) {
            // The scanner has gone when the text arrives.
            handOvers.push_back({n.userInfo.at("content"), opener->presentedViewController() == nullptr});
        });
    }
    // Uninstalls both fakes so no test inherits the previous test's camera or library.
    ~Scan_VCTest() override {
        platform::kits::installCamera(nullptr);
        platform::kits::installPhotoLibrary(nullptr);
    }

    // Presents a new scanner, animated, over the opener and drains the loop, so its view is laid
    // out and its session started before the caller looks.
    std::shared_ptr<Scan_VC> present() {
        auto scanner = std::make_shared<Scan_VC>();
        opener->presentViewController(scanner, true);
        loop->runUntilIdle();
        return scanner;
    }
    std::shared_ptr<platform::kits::CameraStandin> installStandin() {
        auto camera = std::make_shared<platform::kits::CameraStandin>();
        platform::kits::installCamera(camera);
        return camera;
    }
    std::shared_ptr<platform::kits::CameraRecorder> installRecorder() {
        auto camera = std::make_shared<platform::kits::CameraRecorder>();
        platform::kits::installCamera(camera);
        return camera;
    }
    // A picture of the preview's size with the codes at their places.
    static Image picture(const std::vector<std::pair<Image, Rect>>& codes) {
        return *CodePicture::onCanvas(320, 568, codes);
    }
    // Draws one code. If the generator refuses the text, the failure is recorded and a 1 by 1
    // blank picture is returned, so the test carries on and fails on its own checks.
    static Image code(CodeType type, const std::string& text, int width = 200, int height = 200) {
        auto made = CodePicture::code(type, text, width, height);
        EXPECT_TRUE(made) << text;
        return made ? *made : *CodePicture::onCanvas(1, 1, {});
    }
    static std::shared_ptr<platform::ui::AlertView> topAlert() {
        auto alerts = platform::ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    // Joins the top alert's title and message as "title / message", using empty parts for absent
    // ones. It gives an empty string when no alert is up.
    static std::string alertText() {
        auto alert = topAlert();
        return alert ? alert->title().value_or("") + " / " + alert->message().value_or("") : std::string();
    }
    // Opens the album through the photo button, checks the picker's source and flip transition,
    // picks the photo and expects the picker gone once the loop drains. A failed ASSERT here ends
    // only this helper, not the calling test.
    void pickInAlbum(const std::shared_ptr<Scan_VC>& scanner, const Image& photo) {
        ASSERT_TRUE(driver.tap(driver.findByImage("qrcode_scan_btn_photo_down")));
        auto picker =
            std::dynamic_pointer_cast<platform::kits::ImagePickerController>(scanner->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), platform::kits::ImagePickerSourceType::SavedPhotosAlbum);
        EXPECT_EQ(picker->modalTransitionStyle(), platform::kits::ModalTransitionStyle::FlipHorizontal);
        picker->pick(photo);
        loop->runUntilIdle();
        EXPECT_FALSE(scanner->presentedViewController());
    }

    // One caught hand-over. The defaulted equality lets whole lists be compared in one EXPECT_EQ.
    struct HandOver {
        std::string content;
        bool scannerGone;
        bool operator==(const HandOver&) const = default;
    };
    std::shared_ptr<platform::kits::PhotoLibraryRecorder> library =
        std::make_shared<platform::kits::PhotoLibraryRecorder>();
    // Held for the fixture's whole life. handOvers gains one entry per sendDeviceMessage post.
    platform::Observation posts;
    std::vector<HandOver> handOvers;
};

TEST_F(Scan_VCTest, TheRegionReadIsCentred) {
    struct Case {
        Rect window, view, crop;
    };
    // Each crop is {top / view height, left / view width, window height / view height, window
    // width / view width} for a window centred in the view. In the first case, (320 - 260) / 2 =
    // 30 and (568 - 260) / 2 = 154. In the second, a window 100 wide and 200 high in 400 x 400
    // sits at left 150 and top 100, giving 0.25, 0.375, 0.5 and 0.25.
    const std::vector<Case> cases = {
        {{0, 0, 260, 260}, {0, 0, 320, 568}, {154.0 / 568, 30.0 / 320, 260.0 / 568, 260.0 / 320}},
        {{0, 0, 100, 200}, {0, 0, 400, 400}, {0.25, 0.375, 0.5, 0.25}},
        {{0, 0, 400, 400}, {0, 0, 400, 400}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const Rect crop = Scan_VC::getScanCrop(c.window, c.view);
        EXPECT_DOUBLE_EQ(crop.x, c.crop.x);
        EXPECT_DOUBLE_EQ(crop.y, c.crop.y);
        EXPECT_DOUBLE_EQ(crop.width, c.crop.width);
        EXPECT_DOUBLE_EQ(crop.height, c.crop.height);
    }
    auto camera = installRecorder();
    auto scanner = present();
    // Presenting starts the session exactly once and asks for these four formats in this order.
    EXPECT_EQ(camera->asked(), (std::vector<std::string>{"start"}));
    EXPECT_EQ(camera->settings().types,
              (std::vector<CodeType>{CodeType::QR, CodeType::EAN13, CodeType::EAN8, CodeType::Code128}));
    // The same crop reaches the camera: its x holds the top offset 154 / 568 of the 320 x 568
    // preview.
    EXPECT_DOUBLE_EQ(camera->settings().rectOfInterest.x, 154.0 / 568);
    // The drawn window sits at y = 100, not 154, so the frame on screen and the region read
    // differ. The last case of the format test relies on that gap.
    EXPECT_EQ(scanner->scanWindow()->frame(), (Rect{30, 100, 260, 260}));
    // The 450-point mask is centred horizontally: (320 - 450) / 2 = -65.
    EXPECT_EQ(scanner->maskView()->frame(), (Rect{-65, 0, 450, 450}));
    EXPECT_EQ(scanner->view()->subviews().front(), scanner->preview());
    EXPECT_TRUE(driver.findByImage("scan_4"));
    EXPECT_FALSE(driver.findByText("将取景框对准二维码，即可自动扫描")) << "the tip lies below the screen, out of sight";
}

TEST_F(Scan_VCTest, TheScanNetSlidesForeverAndResumesAfterThePicker) {
    installRecorder();
    auto scanner = present();
    ASSERT_TRUE(scanner->netAnimation());
    const auto& net = *scanner->netAnimation();
    EXPECT_EQ(net.keyPath, "transform.translation.y");
    EXPECT_EQ(net.by, 260);
    EXPECT_EQ(net.duration, 1);
    // A repeat count equal to the largest float is what keeps the slide going without end.
    EXPECT_EQ(net.repeatCount, std::numeric_limits<float>::max());
    // The net starts just above the window, 241 points high, and moves down by the window's 260
    // points each second.
    EXPECT_EQ(scanner->scanNetImageView()->frame(), (Rect{0, -241, 260, 241}));
    EXPECT_EQ(scanner->scanNetImageView()->superview(), scanner->scanWindow().get());
    // Five seconds pass with the net running. After the picker opens and is cancelled, the begin
    // time must have moved on by exactly those 5 seconds.
    const double began = net.beginTime;
    loop->advance(std::chrono::seconds(5));
    ASSERT_TRUE(driver.tap(driver.findByImage("qrcode_scan_btn_photo_down")));
    ASSERT_TRUE(scanner->presentedViewController());
    ASSERT_TRUE(driver.tapText("取消"));
    loop->runUntilIdle();
    EXPECT_FALSE(scanner->presentedViewController());
    EXPECT_EQ(scanner->netAnimation()->beginTime, began + 5);
    // The window must still hold 5 subviews after the round trip through the picker.
    EXPECT_EQ(scanner->scanWindow()->subviews().size(), 5u);
}

TEST_F(Scan_VCTest, TheCameraReadsEachFormatOnlyInsideTheRegion) {
    struct Case {
        CodeType type;
        std::string text;
        Rect at;
        bool read;
    };
    // Each accepted placement lies inside the read region, x 30 to 290 and y 154 to 414 of the
    // preview. The QR code spans y 184 to 384 and the bar codes span y 234 to 334.
    const std::vector<Case> cases = {
        {CodeType::QR, "868120009000001", {60, 184, 200, 200}, true},
        {CodeType::EAN13, "6901234567892", {40, 234, 240, 100}, true},
        {CodeType::EAN8, "96385074", {60, 234, 200, 100}, true},
        {CodeType::Code128, "868120009000002", {35, 234, 250, 100}, true},
        // Inside the drawn window's top, yet above the region the camera reads.
        {CodeType::QR, "868120009000001", {60, 10, 140, 140}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh standin and scanner, because a hit stops the session.
        auto camera = installStandin();
        auto scanner = present();
        // The code is drawn at the size of its placement so it fills that rectangle exactly.
        const auto read = camera->show(picture({{code(c.type, c.text, static_cast<int>(c.at.width),
                                                      static_cast<int>(c.at.height)),
                                                 c.at}}));
        loop->runUntilIdle();
        ASSERT_TRUE(read);
        // A miss leaves the session running with no alert. The scanner is dismissed by hand before
        // the next case presents another.
        if (!c.read) {
            EXPECT_TRUE(read->empty());
            EXPECT_FALSE(topAlert());
            EXPECT_TRUE(camera->isRunning());
            scanner->disMiss();
            continue;
        }
        ASSERT_EQ(read->size(), 1u);
        EXPECT_EQ(read->front().type, c.type);
        EXPECT_EQ(scanner->content(), c.text);
        EXPECT_EQ(alertText(), "扫描结果 / IMEI:" + c.text);
        EXPECT_EQ(topAlert()->buttonTitles(), (std::vector<std::string>{"取消", "添加设备"}));
        // The first hit stops the session for good.
        EXPECT_FALSE(camera->isRunning());
        // Cancelling the result closes the scanner but, as the final check shows, posts nothing.
        ASSERT_TRUE(topAlert()->pressButton("取消"));
        loop->runUntilIdle();
        EXPECT_FALSE(opener->presentedViewController());
    }
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(Scan_VCTest, OfTwoCodesInViewTheFirstIsHandedOverOnceAfterTheScannerHasGone) {
    auto camera = installStandin();
    auto scanner = present();
    // Both QR codes sit inside the region, side by side at x 35 to 155 and 165 to 285, y 224 to
    // 344.
    const auto read = camera->show(picture({{code(CodeType::QR, "868120009000001", 120, 120), {35, 224, 120, 120}},
                                            {code(CodeType::QR, "868120009000003", 120, 120), {165, 224, 120, 120}}}));
    loop->runUntilIdle();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // Whichever code the reader lists first wins, and only one alert is raised for the frame.
    EXPECT_EQ(scanner->content(), read->front().stringValue);
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(topAlert()->pressButton("添加设备"));
    loop->runUntilIdle();
    EXPECT_EQ(handOvers, (std::vector<HandOver>{{read->front().stringValue, true}}));
    // Once the session has stopped, show returns no result at all rather than an empty list.
    EXPECT_FALSE(camera->show(picture({})));
}

TEST_F(Scan_VCTest, TheAlbumReadsQrCodesOfTheWholePicture) {
    installRecorder();
    auto scanner = present();
    // An EAN code is no QR code to the album.
    pickInAlbum(scanner, code(CodeType::EAN13, "6901234567892", 300, 120));
    EXPECT_EQ(alertText(), "提示 / 该图片没有包含一个二维码！");
    EXPECT_EQ(topAlert()->tag(), Scan_VC::kNoCodeTag);
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    loop->runUntilIdle();
    // Dismissing the no-code alert leaves the scanner up, so the album can be tried again.
    EXPECT_EQ(opener->presentedViewController(), scanner);

    // QR codes anywhere in the picture, here well off the camera's region: the first found counts.
    const Image two = picture({{code(CodeType::QR, "12345", 150, 150), {0, 0, 150, 150}},
                               {code(CodeType::QR, "67890", 150, 150), {170, 400, 150, 150}}});
    // The expected winner comes from the reader itself, so the test assumes no order for the two
    // codes.
    const auto found = platform::kits::CodeReader::read(two, {CodeType::QR});
    ASSERT_EQ(found.size(), 2u);
    const std::string first = found.front().stringValue;
    pickInAlbum(scanner, two);
    EXPECT_EQ(alertText(), "扫描结果 / IMEI:" + first);
    EXPECT_EQ(topAlert()->tag(), Scan_VC::kAlbumResultTag);
    // The album's result alert has a single button, and pressing it hands the code over.
    EXPECT_EQ(topAlert()->buttonTitles(), (std::vector<std::string>{"确定"}));
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    loop->runUntilIdle();
    EXPECT_EQ(handOvers, (std::vector<HandOver>{{first, true}}));
    // The library records one SavedPhotosAlbum request for each time the picker was opened.
    EXPECT_EQ(library->asked(), (std::vector<platform::kits::ImagePickerSourceType>(
                                    2, platform::kits::ImagePickerSourceType::SavedPhotosAlbum)));
}

TEST_F(Scan_VCTest, NothingIsReadWhileADialogOrThePickerIsUp) {
    auto camera = installRecorder();
    auto scanner = present();
    ASSERT_TRUE(driver.tap(driver.findByImage("qrcode_scan_btn_photo_down")));
    // A hit delivered while the picker is up is dropped without any alert.
    ASSERT_TRUE(camera->deliver({{CodeType::QR, "111111"}}));
    EXPECT_FALSE(topAlert());
    auto picker = std::dynamic_pointer_cast<platform::kits::ImagePickerController>(scanner->presentedViewController());
    ASSERT_TRUE(picker);
    picker->pick(picture({{code(CodeType::QR, "222222"), {60, 184, 200, 200}}}));
    loop->runUntilIdle();
    // The album's dialog is up and the camera goes on running, yet its hit is not taken.
    ASSERT_TRUE(camera->deliver({{CodeType::QR, "333333"}}));
    // Still only the album's alert is up, and the content stays the album's code.
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(scanner->content(), "222222");
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    loop->runUntilIdle();
    EXPECT_EQ(handOvers, (std::vector<HandOver>{{"222222", true}}));
}

TEST_F(Scan_VCTest, BackAndAnEmptyFrameGiveNothing) {
    auto camera = installRecorder();
    auto scanner = present();
    // An empty frame is delivered but raises nothing.
    ASSERT_TRUE(camera->deliver({}));
    EXPECT_FALSE(topAlert());
    ASSERT_TRUE(driver.tap(driver.findByImage("qrcode_scan_titlebar_back_nor")));
    loop->runUntilIdle();
    EXPECT_FALSE(opener->presentedViewController());
    EXPECT_TRUE(handOvers.empty());
}

TEST_F(Scan_VCTest, TorchAndWhatIsMissing) {
    auto camera = installRecorder();
    present();
    auto torch = std::dynamic_pointer_cast<platform::ui::Button>(driver.findByImage("qrcode_scan_btn_flash_down"));
    ASSERT_TRUE(torch);
    ASSERT_TRUE(driver.tap(torch));
    ASSERT_TRUE(driver.tap(torch));
    EXPECT_FALSE(torch->isSelected());
    // Each toggle locks the device, sets torch and flash together, then unlocks: first on, then
    // off.
    EXPECT_EQ(camera->asked(), (std::vector<std::string>{"start", "lock", "torch on", "flash on", "unlock", "lock",
                                                         "torch off", "flash off", "unlock"}));
    // The first scanner is closed so the second setup below presents on a free opener.
    opener->dismissViewControllerAnimated(false);
    loop->runUntilIdle();

    // No torch: only the button's state changes. No camera: no preview, no session; the album works.
    camera = installRecorder();
    camera->torch = false;
    camera->input = false;
    library->available = false;
    auto scanner = present();
    // Without camera input no preview is made and no session starts, so the recorder is asked
    // nothing.
    EXPECT_FALSE(scanner->preview());
    torch = std::dynamic_pointer_cast<platform::ui::Button>(driver.findByImage("qrcode_scan_btn_flash_down"));
    ASSERT_TRUE(driver.tap(torch));
    EXPECT_TRUE(torch->isSelected());
    EXPECT_TRUE(camera->asked().empty());
    ASSERT_TRUE(driver.tap(driver.findByImage("qrcode_scan_btn_photo_down")));
    EXPECT_EQ(alertText(), "提示 / 设备不支持访问相册，请在设置->隐私->照片中进行设置！");
    ASSERT_TRUE(topAlert()->pressButton("确定"));
    // With the library available again, the album path works even though there is no camera.
    library->available = true;
    pickInAlbum(scanner, code(CodeType::QR, "868120009000001"));
    EXPECT_EQ(alertText(), "扫描结果 / IMEI:868120009000001");
}

TEST_F(Scan_VCTest, TheAddScreenTakesTheScannedCode) {
    prefs->set("UserID", "1001");
    auto camera = installStandin();
    // The add screen opens the scanner itself through scanDevice.
    auto add = open(std::make_shared<InsterDeviceVC>());
    add->scanDevice();
    loop->runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<Scan_VC>(add->presentedViewController()));
    camera->show(picture({{code(CodeType::Code128, "868120009000002", 250, 100), {35, 234, 250, 100}}}));
    loop->runUntilIdle();
    ASSERT_TRUE(topAlert()->pressButton("添加设备"));
    loop->runUntilIdle();
    EXPECT_FALSE(add->presentedViewController());
    // The scanned code lands in the IMEI field once the scanner has been dismissed.
    EXPECT_EQ(add->imeiTF()->text(), "868120009000002");
    EXPECT_EQ(add->tnTF()->text(), "b-000002");
}

}  // namespace
}  // namespace tracker
