/*
 * Tests the explanation note that XuHangVC presents: the static text with its carriage-return line
 * breaks and how it measures, then the presented screen's title, text and scroll view, with a bar
 * at the bottom holding the dismiss button. A phone-services recorder, installed before the root
 * is set and removed on teardown, captures the note's status-bar request. A last test checks that
 * each outlet of the status panel views is a subview of its own view.
 */
#include "tracking/XuHangVC.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "tracking/CarCell.h"
#include "tracking/RunView.h"
#include "tracking/RunViewNew.h"

namespace tracker {
namespace {

class XuHangVCTest : public support::KeyWindowFixture {
protected:
    // Installs the recorder before any view controller can ask for phone services.
    XuHangVCTest() {
        platform::kits::installPhoneServices(phone);
        window->setRootViewController(root);
    }
    // Uninstalls the recorder so nothing outside this test writes to it.
    ~XuHangVCTest() override { platform::kits::installPhoneServices(nullptr); }

    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    platform::ui::UiDriver driver;
};

TEST_F(XuHangVCTest, TheNoteReadsSixLinesJoinedByCarriageReturns) {
    const std::string text = XuHangVC::explanation();
    // Five carriage returns give six lines, and no line feeds are used.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 5);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_TRUE(text.starts_with("1.续航里程计算：根据实际骑行的公里数和电池耗电导致电压变化的情况来计算，"));
    EXPECT_NE(text.find("例如下方这些因素：\r    a) 电池的电压跳变\r    b) 电池老化，导致放电曲线异常\r"
                        "    c) 用车习惯爬坡、载重、速度等\r3.电动车电瓶的电池电量需要大数据支持，"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("正常骑行超过7天，续航里程的计算才会比较准确。"));

    // Laid out, a carriage return breaks the line as a line feed does.
    std::string withFeeds = text;
    std::replace(withFeeds.begin(), withFeeds.end(), '\r', '\n');
    const auto font = platform::ui::Font::system(17);
    // At a width of 280, a carriage return measures the same as a line feed.
    EXPECT_EQ(platform::ui::TextMeasure::sizeOf(text, font, {280, 0}),
              platform::ui::TextMeasure::sizeOf(withFeeds, font, {280, 0}));
    const double oneLine = platform::ui::TextMeasure::sizeOf("a) 电池", font, {280, 0}).height;
    // The indented sub-items break onto separate lines, so two of them stand at least two lines
    // high.
    EXPECT_GE(platform::ui::TextMeasure::sizeOf("    a) 电池的电压跳变\r    b) 电池老化", font, {280, 0}).height,
              2 * oneLine);
}

TEST_F(XuHangVCTest, TheNoteIsLaidOutOverTheScreenAndItsButtonClosesIt) {
    auto note = std::make_shared<XuHangVC>();
    root->presentViewController(note, true);
    loop->runUntilIdle();
    // Presenting the note asks once for a light status bar.
    EXPECT_EQ(phone->asked(), std::vector<std::string>{"status bar light"});
    EXPECT_EQ(note->titlelabel()->text(), "续航里程的计算说明");
    EXPECT_EQ(note->titlelabel()->frame().y, 40);
    EXPECT_EQ(note->textView()->text(), XuHangVC::explanation());
    EXPECT_EQ(note->textView()->numberOfLines(), 0);
    EXPECT_EQ(note->textView()->frame().x, 20);
    EXPECT_EQ(note->textView()->frame().width, 280);
    EXPECT_EQ(note->scrollView()->frame(), note->view()->bounds());
    const auto& text = note->textView()->frame();
    // The content extends 100 points below the text, so the 100-point bar at the bottom does not
    // cover the last line.
    EXPECT_EQ(note->scrollView()->contentSize().height, text.y + text.height + 100);

    auto button = driver.findByText("我知道了");
    ASSERT_TRUE(button);
    auto* bar = button->superview();
    // The key window is 320 by 568 here; the bar takes its bottom 100 points and centres the
    // 200-wide button.
    EXPECT_EQ(bar->frame(), (platform::ui::Rect{0, 568 - 100, 320, 100}));
    EXPECT_EQ(button->frame(), (platform::ui::Rect{60, 25, 200, 50}));
    // The bar keeps to the screen's bottom while the text scrolls.
    note->scrollView()->setContentOffset({0, 40});
    // The bar's y follows the content offset: 40 + 568 - 100 = 508.
    EXPECT_EQ(bar->frame().y, 40 + 568 - 100);

    ASSERT_TRUE(driver.tap(button));
    loop->runUntilIdle();
    // The button dismisses the note.
    EXPECT_FALSE(root->presentedViewController());
    // The status bar stays light.
    EXPECT_EQ(phone->asked(), std::vector<std::string>{"status bar light"});
}

// Builds the card and panels directly; each outlet must exist and be a direct subview, and tapView
// does not take touches.
TEST(StatusPanelViews, EveryOutletIsPartOfItsView) {
    CarCell card({0, 0, 320, 227});
    for (const auto& outlet : std::vector<std::shared_ptr<platform::ui::View>>{
             card.shefangImg(), card.shefangLab(), card.dianyaImg(), card.dianyaLab(), card.duandianImg(),
             card.duandianLab(), card.speedImg(), card.speedLab(), card.carImg()}) {
        ASSERT_TRUE(outlet);
        EXPECT_EQ(outlet->superview(), &card);
    }
    RunView panel(320);
    for (const auto& outlet : std::vector<std::shared_ptr<platform::ui::View>>{
             panel.adress(), panel.state(), panel.time(), panel.power(), panel.addressBg(), panel.tapView()}) {
        ASSERT_TRUE(outlet);
        EXPECT_EQ(outlet->superview(), &panel);
    }
    EXPECT_FALSE(panel.tapView()->isUserInteractionEnabled());
    RunViewNew line(320);
    ASSERT_TRUE(line.power());
    EXPECT_EQ(line.power()->superview(), &line);
}

}  // namespace
}  // namespace tracker
