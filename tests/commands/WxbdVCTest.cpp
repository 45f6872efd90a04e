/*
 * Tests the screen that shows a QR code image loaded from a URL: its layout, a single fetch
 * through the shared remote image loader, addresses and bodies it leaves unloaded, an answer that
 * arrives after the screen has gone, and the long-press save flow. The fixture installs scripted
 * HTTP and a phone-services recorder and clears the loader's cache, so each test fetches afresh.
 * The destructor uninstalls these globals.
 */
#include "commands/WxbdVC.h"

#include <gtest/gtest.h>

#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageLoader.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"

namespace tracker {
namespace {

// Its path matches the "/wxbd/" prefix that answerImage answers.
constexpr const char* kUrl = "http://127.0.0.1:8080/wxbd/1001.png";

class WxbdVCTest : public support::KeyWindowFixture {
protected:
    WxbdVCTest() {
        http = support::ScriptedHttp::install();
        platform::kits::installPhoneServices(phone);
        platform::ui::RemoteImageLoader::shared().clear();
        window->setRootViewController(nav);
    }
    ~WxbdVCTest() override {
        platform::ui::RemoteImageLoader::shared().clear();
        platform::kits::installPhoneServices(nullptr);
        platform::net::installHttp(nullptr);
    }

    std::shared_ptr<WxbdVC> push(const std::string& url) {
        auto screen = std::make_shared<WxbdVC>();
        screen->setUrl(url);
        nav->pushViewController(screen, false);
        loop->runUntilIdle();
        return screen;
    }
    // Builds PNG bytes of a black square with the given side.
    static std::string png(int side) { return *platform::ui::Image::filled(side, side, platform::ui::Color::black())->pngData(); }
    // Returns whether a request was waiting on that path. The loop then runs so that the image
    // reaches the view.
    bool answerImage(std::string body) {
        const bool waiting = http->answerPending("/wxbd/", {200, "image/png", std::move(body)});
        loop->runUntilIdle();
        return waiting;
    }
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> out;
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) out.push_back(alert->message().value_or(""));
        return out;
    }
    // Long-presses the code and answers the question with the button.
    void saveWith(const std::string& button) {
        ASSERT_TRUE(ui.longPress(screen->img()));
        ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().back()->pressButton(button));
        loop->runUntilIdle();
    }

    std::shared_ptr<support::ScriptedHttp> http;
    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone = std::make_shared<platform::kits::PhoneServicesRecorder>();
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    platform::ui::UiDriver ui;
    std::shared_ptr<WxbdVC> screen;
};

TEST_F(WxbdVCTest, ShowsTheCodeOnAGreySquareWithTheHintAndOpensWeChat) {
    screen = push(kUrl);
    EXPECT_EQ(ui.title(), "公众号二维码");
    const auto& img = screen->img();
    EXPECT_EQ(img->frame(), (platform::ui::Rect{20, 40, 280, 280}));
    EXPECT_EQ(img->backgroundColor(), platform::ui::Color::gray());
    EXPECT_EQ(screen->label()->frame(), (platform::ui::Rect{10, 310, 300, 70}));
    EXPECT_EQ(screen->label()->text(), WxbdVC::kHint);
    // Pushing the screen fetches the URL exactly once.
    ASSERT_EQ(http->requestsTo(kUrl).size(), 1u);
    EXPECT_FALSE(img->picture());

    ASSERT_TRUE(answerImage(png(290)));
    ASSERT_TRUE(img->picture());
    EXPECT_EQ(platform::ui::describeView(*img), "image: picture 290x290 @qr code");

    ASSERT_TRUE(ui.tapText("跳转至微信"));
    // The recorder logs the open request instead of opening anything.
    EXPECT_EQ(phone->asked(), (std::vector<std::string>{"open weixin://"}));

    // A code already loaded is not fetched again.
    auto again = push(kUrl);
    EXPECT_EQ(http->requestsTo(kUrl).size(), 1u);
    EXPECT_TRUE(again->img()->picture());
}

TEST_F(WxbdVCTest, KeepsTheGreySquareForAnAddressItDoesNotLoad) {
    // Empty text, other schemes and an http address with no host are all left unloaded, and none
    // of them sends a request.
    for (const char* url : {"", "weixin://x", "file:///etc/passwd", "ftp://127.0.0.1/a.png", "http://"}) {
        auto shown = push(url);
        EXPECT_FALSE(shown->img()->picture()) << url;
    }
    EXPECT_TRUE(http->requests().empty());

    struct Case {
        const char* name;
        std::string body;
    };
    const std::vector<Case> bodies = {{"not a picture", "<html/>"},
                                      {"over one MiB", png(16) + std::string(platform::ui::RemoteImageLoader::kMaxBytes, 'x')}};
    for (const auto& c : bodies) {
        // The cache is cleared for each body so that the URL is fetched again.
        platform::ui::RemoteImageLoader::shared().clear();
        auto shown = push(kUrl);
        ASSERT_TRUE(answerImage(c.body)) << c.name;
        EXPECT_FALSE(shown->img()->picture()) << c.name;
    }
}

TEST_F(WxbdVCTest, ACodeArrivingAfterTheScreenLeftFindsNothingToFill) {
    // Only a weak pointer is kept, so popping the screen releases it.
    std::weak_ptr<WxbdVC> gone = push(kUrl);
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_TRUE(gone.expired());
    // The request is still pending and gets its answer, but no view is left to fill.
    EXPECT_TRUE(answerImage(png(8)));
}

TEST_F(WxbdVCTest, ALongPressAsksOnceAndTheAlbumAnswerIsShown) {
    screen = push(kUrl);
    answerImage(png(290));
    ASSERT_TRUE(ui.longPress(screen->img()));
    // A second long press while the question is open finds nothing to do, so only one question
    // appears.
    EXPECT_FALSE(ui.longPress(screen->img()));
    ASSERT_EQ(alertMessages(), (std::vector<std::string>{"是否保存图片到相册？"}));
    // The tags tell the save question apart from the result alert.
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().back()->tag(), WxbdVC::kSaveQuestionTag);
    ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().back()->pressButton("取消"));
    EXPECT_TRUE(phone->asked().empty());

    saveWith("确定");
    EXPECT_EQ(phone->asked(), (std::vector<std::string>{"save image 290x290"}));
    ASSERT_EQ(alertMessages(), (std::vector<std::string>{"成功保存到相册！"}));
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().back()->tag(), WxbdVC::kSaveResultTag);
    ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().back()->pressButton("确定"));

    // With the album refused, the same save ends in the failure alert.
    phone->refuseAlbum();
    saveWith("确定");
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"保存失败"}));
}

// Before any image arrives, 确定 reports a failed save without asking the phone, and the image stays
// touchable.
TEST_F(WxbdVCTest, SavingWithoutACodeIsAFailedSave) {
    screen = push(kUrl);
    saveWith("确定");
    EXPECT_TRUE(phone->asked().empty());
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"保存失败"}));
    EXPECT_TRUE(screen->img()->isUserInteractionEnabled());
}

}  // namespace
}  // namespace tracker
