#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/LogCapture.h"
#include "platform/kits/KitReport.h"
#include "platform/kits/PhoneServices.h"
#include "platform/kits/PhoneServicesStandin.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "shell/ConsoleShell.h"
#include "shell/LineChanges.h"
#include "shell/VisibleText.h"
#include "ShellScriptFixture.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using ::testing::HasSubstr;
using ::testing::Not;

// A fence editor as the shell meets one: a bar with a left item of its own and no back button, a
// radius slider whose label follows it, a check box, an identified button, a call button, rows
// of which two show the same text (the second with a tagged switch), a row whose middle a button
// covers, and a picker with its 取消 and 完成 beside it in a sheet.
class FenceScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    void viewDidLoad() override {
        setTitle("电子围栏");
        auto close = std::make_shared<Button>(Rect{0, 0, 44, 30});
        close->setImage("返回");
        close->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++leftPresses; });
        navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(close));

        radius_ = std::make_shared<Label>(Rect{10, 70, 150, 20}, "半径:600米");
        view()->addSubview(radius_);
        auto slider = std::make_shared<Slider>(Rect{45, 95, 230, 10});
        slider->setMinimumValue(100);
        slider->setMaximumValue(3000);
        slider->setValue(600);
        slider->addTarget(ControlEvent::ValueChanged, [this, raw = slider.get()](Control&) {
            radius_->setText("半径:" + std::to_string(static_cast<int>(raw->value())) + "米");
        });
        view()->addSubview(slider);

        auto tick = std::make_shared<Button>(Rect{10, 110, 100, 30});
        tick->setTitle("微信提醒");
        tick->addTarget(ControlEvent::TouchUpInside, [raw = tick.get()](Control&) { raw->setSelected(!raw->isSelected()); });
        view()->addSubview(tick);
        auto history = std::make_shared<Button>(Rect{120, 110, 40, 30});
        history->setImage("callout_history.png");
        history->setAccessibilityIdentifier("historyButton");
        history->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++historyTaps; });
        view()->addSubview(history);
        auto call = std::make_shared<Button>(Rect{170, 110, 60, 30});
        call->setTitle("拨打");
        call->addTarget(ControlEvent::TouchUpInside, [](Control&) { platform::kits::phoneServices().call("10086"); });
        view()->addSubview(call);

        alarm_ = std::make_shared<Switch>(Rect{250, 7, 51, 31});
        alarm_->setTag(6);
        chooser_ = std::make_shared<Button>(Rect{100, 0, 200, 44});
        chooser_->setTitle("请选择");
        chooser_->setTag(2);
        chooser_->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++chooserPresses; });
        auto table = std::make_shared<TableView>(Rect{0, 150, 320, 180});
        table->setDataSource(std::static_pointer_cast<FenceScreen>(shared_from_this()));
        table->setDelegate(std::static_pointer_cast<FenceScreen>(shared_from_this()));
        view()->addSubview(table);

        auto sheet = std::make_shared<View>(Rect{0, 340, 320, 220});
        for (const char* title : {"取消", "完成"}) {
            auto button = std::make_shared<Button>(Rect{title == std::string("取消") ? 10.0 : 250.0, 0, 60, 30});
            button->setTitle(title);
            button->addTarget(ControlEvent::TouchUpInside, [this, title](Control&) {
                if (std::string(title) == "完成") chosen.push_back(picker_->resultText());
            });
            sheet->addSubview(button);
        }
        picker_ = std::make_shared<PickerView>(Rect{0, 30, 320, 180});
        picker_->setColumns({{"广东省", "湖南省"}, {"深圳市", "长沙市"}});
        sheet->addSubview(picker_);
        view()->addSubview(sheet);
    }
    int numberOfSectionsInTableView(TableView&) override { return 3; }
    int tableViewNumberOfRowsInSection(TableView&, int section) override { return section == 0 ? 2 : 1; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Cell");
        if (ip.section == 2) {
            cell->textLabel()->setText("接受账户：");
            cell->addSubview(chooser_);
            return cell;
        }
        cell->textLabel()->setText(ip.section == 0 && ip.row == 0 ? "提醒方式" : "围栏报警");
        if (ip.section == 1) cell->addSubview(alarm_);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override { selected.push_back(ip); }

    int leftPresses = 0;
    int historyTaps = 0;
    int chooserPresses = 0;
    std::vector<IndexPath> selected;
    std::vector<std::string> chosen;

private:
    std::shared_ptr<Label> radius_;
    std::shared_ptr<Switch> alarm_;
    std::shared_ptr<Button> chooser_;
    std::shared_ptr<PickerView> picker_;
};

class ConsoleShellControlsTest : public ShellScriptFixture {
protected:
    ConsoleShellControlsTest() { window->setRootViewController(std::make_shared<NavigationController>(fence)); }

    std::shared_ptr<FenceScreen> fence = std::make_shared<FenceScreen>();
};

// Each command that changes the screen says which lines changed, as show prints them.
TEST_F(ConsoleShellControlsTest, ASliderMovesAsAFingerMovesItAndEveryChangedLineIsTold) {
    EXPECT_EQ(run("slide slider 1200\n"
                  "tap 微信提醒\n"
                  "slide slider 1200\n"),
              "> slide slider 1200\n"
              "~ label: 半径:1200米\n"
              "~ slider: 1200 (100..3000)\n"
              "> tap 微信提醒\n"
              "~ button: 微信提醒 [selected]\n"
              "> slide slider 1200\n"
              "(nothing changed)\n");
    const std::string mistakes = run(
        "slide slider 5000\n"
        "slide 微信提醒 5\n"
        "slide slider\n"
        "slide 滑块 100\n");
    for (const char* message : {"\"slider\" goes from 100 to 3000", "\"微信提醒\" is no slider",
                                "slide takes a slider and a value", "no view named \"滑块\""}) {
        EXPECT_THAT(mistakes, HasSubstr(message));
    }
    EXPECT_THAT(run("show\n"), HasSubstr("label: 半径:1200米\nslider: 1200 (100..3000)\n")) << "a refused value moves nothing";
}

TEST_F(ConsoleShellControlsTest, BackPressesWhatTheBarShowsOnItsLeft) {
    EXPECT_THAT(run("show\n"), HasSubstr("nav left: <image 返回>\n"));
    EXPECT_EQ(run("back\n"), "> back\n(nothing changed)\n");
    EXPECT_EQ(fence->leftPresses, 1);
}

TEST_F(ConsoleShellControlsTest, AnIdentifierIsTakenAsShowPrintsItOrWithoutItsAt) {
    EXPECT_THAT(run("show\n"), HasSubstr("button: <image callout_history.png> @historyButton\n"));
    const std::string transcript = run("tap @historyButton\ntap historyButton\nshow @historyButton\n");
    EXPECT_THAT(transcript, Not(HasSubstr("no view named")));
    EXPECT_EQ(fence->historyTaps, 2);
}

// A picker that is part of the screen, its 完成 beside it, is chosen on and done like the others.
TEST_F(ConsoleShellControlsTest, PickWorksOnAPickerOfTheScreenAndPressesItsDone) {
    const std::string transcript = run("pick 湖南省 长沙市\npick 北京市\n");
    EXPECT_THAT(transcript, HasSubstr("> pick 湖南省 长沙市\n~ picker: 湖南省 / 长沙市\n"));
    EXPECT_THAT(transcript, HasSubstr("no \"北京市\" on wheel 1"));
    EXPECT_EQ(fence->chosen, std::vector<std::string>{"湖南省长沙市"});
}

TEST_F(ConsoleShellControlsTest, ARowByItsTextIsTheFirstInReadingOrderAndTheOthersAreNamed) {
    const std::string transcript = run("row 围栏报警\nrow 提醒方式\n");
    EXPECT_THAT(transcript, HasSubstr("> row 围栏报警\n2 rows show \"围栏报警\" (row 0.1, row 1.0): took the first, row 0.1\n"));
    EXPECT_THAT(transcript, HasSubstr("> row 提醒方式\n~ row 0.0: 提醒方式 [selected]\n"));
    EXPECT_EQ(fence->selected, (std::vector<IndexPath>{{0, 1}, {0, 0}}));
}

// A row is tapped where a finger on its middle lands: the button covering it there gets the tap,
// and the row is not selected under it.
TEST_F(ConsoleShellControlsTest, ARowIsTappedWhereAFingerOnItLands) {
    const std::string transcript = run("row 2.0\nrow 接受账户：\n");
    EXPECT_EQ(fence->chooserPresses, 2) << transcript;
    EXPECT_EQ(fence->selected, std::vector<IndexPath>{});
    EXPECT_THAT(transcript, Not(HasSubstr("cannot be tapped")));
}

// A switch in a row shows its tag, the handle that reaches it; a text several views show is
// tapped on the first in reading order, as row takes it, all named; a tap that then changes
// nothing says so.
TEST_F(ConsoleShellControlsTest, ASwitchInARowShowsItsTagAndATapOnAnAmbiguousTextTakesTheFirst) {
    EXPECT_THAT(run("show\n"), HasSubstr("row 1.0: 围栏报警 | <off #6>\n"));
    EXPECT_EQ(run("tap #6\n"), "> tap #6\n~ row 1.0: 围栏报警 | <on #6>\n");
    EXPECT_EQ(run("tap 围栏报警\ntap 围栏报警\n"),
              "> tap 围栏报警\n"
              "2 views show \"围栏报警\" (row 0.1, row 1.0): took row 0.1\n"
              "~ row 0.1: 围栏报警 [selected]\n"
              "> tap 围栏报警\n"
              "2 views show \"围栏报警\" (row 0.1, row 1.0): took row 0.1\n"
              "(nothing changed)\n");
    EXPECT_EQ(fence->selected, (std::vector<IndexPath>{{0, 1}, {0, 1}}));
    EXPECT_THAT(run("tap 提醒方式\n"), Not(HasSubstr("views show")));
}

// What the phone kits do joins the transcript on the shell's output, not the log; text from the
// screens reaches the terminal with its control characters escaped.
TEST_F(ConsoleShellControlsTest, KitReportsAndScreenTextsArePrintedSafelyOnTheTranscript) {
    platform::kits::installPhoneServices(std::make_shared<platform::kits::PhoneServicesStandin>());
    platform::LogCapture log;
    EXPECT_EQ(run("tap 拨打\n"), "> tap 拨打\nphone: call 10086\n");
    EXPECT_THAT(log.text(), Not(HasSubstr("10086")));
    platform::kits::installPhoneServices(nullptr);
    {
        // At a terminal a video ends while nobody types: its report is printed then.
        std::istringstream in;
        std::ostringstream out;
        ConsoleShell shell(in, out);
        platform::kits::reportKitAction("phone: video ended resources/03D.mp4");
        EXPECT_EQ(out.str(), "phone: video ended resources/03D.mp4\n");
    }

    auto hostile = std::make_shared<Label>(Rect{10, 70, 300, 20}, "\x1b]0;owned\x07\x1b[2J");
    fence->view()->addSubview(hostile);
    const std::string shown = run("show\n");
    EXPECT_THAT(shown, HasSubstr("label: \\x1b]0;owned\\x07\\x1b[2J\n"));
    EXPECT_THAT(shown, Not(HasSubstr("\x1b")));
    hostile->setText("\xc2\x9b" "2J");
    EXPECT_THAT(run("show\n"), HasSubstr("label: \\u009b2J\n"));
}

TEST(VisibleTextTest, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"粤B12345 状态:行驶", "粤B12345 状态:行驶"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
        {"\xc2\x9b" "31m", "\\u009b31m"},
        {"\xff\xe6\x88", "\\xff\\xe6\\x88"},
        {"\xc0\x9b", "\\xc0\\x9b"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(visibleText(text), shown) << shown;
}

TEST(LineChangesTest, TellsLinesGoneAddedAndChangedInTheirPlace) {
    const std::vector<std::string> before{"title: 设备列表", "  row 0.0: 小电驴", "label: 时间:08:00", "button: 功能"};
    EXPECT_EQ(lineChanges(before, before), std::vector<std::string>{});
    EXPECT_EQ(lineChanges(before, {"title: 设备列表", "  row 0.0: 小电驴 [selected]", "label: 时间:08:01", "button: 功能"}),
              (std::vector<std::string>{"~ row 0.0: 小电驴 [selected]", "~ label: 时间:08:01"}));
    EXPECT_EQ(lineChanges(before, {"title: 设备列表", "  row 0.0: 小电驴", "button: 功能", "button: 路线"}),
              (std::vector<std::string>{"- label: 时间:08:00", "+ button: 路线"}));
    EXPECT_EQ(lineChanges({"map: standard", "  circle 22.5,113.9 radius 1000 m: width 0.5"},
                          {"map: standard", "  circle 22.5,113.9 radius 1200 m: width 0.5"}),
              std::vector<std::string>{"~ circle 22.5,113.9 radius 1200 m: width 0.5"});
}

// A line that reads the same apart from its mark takes its own place, whatever of its kind went
// before it; the rest of its kind pair in their order.
TEST(LineChangesTest, PairsALineWithItselfBeforeAnotherOfItsKind) {
    EXPECT_EQ(lineChanges({"image: 摩托车_1", "image: 速度", "label: 12"}, {"image: 速度 [covered]", "label: 12"}),
              (std::vector<std::string>{"- image: 摩托车_1", "~ image: 速度 [covered]"}));
    EXPECT_EQ(lineChanges({"image: a", "image: b"}, {"image: c", "image: a [partly covered]"}),
              (std::vector<std::string>{"~ image: c", "~ image: a [partly covered]"}));
}

// A list of a service's whole fleet, every row changed: each row pairs with its own in one sweep,
// not by a search of the list per row.
TEST(LineChangesTest, AWholeLongListChangedPairsEachRowWithItsOwn) {
    constexpr std::size_t kRows = 30'000;
    std::vector<std::string> before;
    std::vector<std::string> after;
    for (std::size_t i = 0; i < kRows; ++i) {
        before.push_back("  row 0." + std::to_string(i) + ": 设备" + std::to_string(i) + " | 08:00");
        after.push_back("  row 0." + std::to_string(i) + ": 设备" + std::to_string(i) + " | 08:01");
    }
    const auto changes = lineChanges(before, after);
    ASSERT_EQ(changes.size(), kRows);
    EXPECT_EQ(changes.front(), "~ row 0.0: 设备0 | 08:01");
    EXPECT_EQ(changes.back(), "~ row 0.29999: 设备29999 | 08:01");
}

}  // namespace
}  // namespace tracker::shell
