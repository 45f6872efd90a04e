#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "ShellScriptFixture.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// A range chooser as a dialog shows it: each row a caption under an untitled button that covers
// the row; and on the screen below, a menu panel (a button) with its caption lying on it, and a
// disabled button.
class ChooserScreen : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("回放");
        auto panel = std::make_shared<Button>(Rect{200, 20, 100, 100});
        panel->setBackgroundImage("功能.png");
        panel->addTarget(ControlEvent::TouchUpInside, [this](Control&) { ++panelPresses; });
        panel->addSubview(std::make_shared<Label>(Rect{10, 60, 80, 15}, "我的位置"));
        view()->addSubview(panel);
        auto disabled = std::make_shared<Button>(Rect{20, 150, 100, 30});
        disabled->setTitle("确认充值");
        disabled->setEnabled(false);
        view()->addSubview(disabled);
    }

    void openChooser() {
        auto content = std::make_shared<View>(Rect{0, 0, 240, 265});
        content->addSubview(std::make_shared<Label>(Rect{0, 0, 240, 44}, "回放时间"));
        const char* titles[] = {"今日回放", "昨天回放", "前天回放", "自定义回放"};
        for (int n = 0; n < 4; ++n) {
            auto face = std::make_shared<View>(Rect{20, 60 + 50.0 * n, 200, 40});
            face->addSubview(std::make_shared<Label>(Rect{75, 10, 90, 20}, titles[n]));
            auto row = std::make_shared<Button>(Rect{0, 0, 200, 40});
            row->setTag(101 + n);
            row->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { rows.push_back(sender.tag()); });
            face->addSubview(row);
            content->addSubview(face);
        }
        auto dialog = CustomDialog::create();
        dialog->setButtonTitles({"取  消"});
        dialog->setContainerView(content);
        dialog->show();
    }

    int panelPresses = 0;
    std::vector<int> rows;
};

class ConsoleShellTouchTest : public ShellScriptFixture {
protected:
    ConsoleShellTouchTest() { window->setRootViewController(std::make_shared<NavigationController>(chooser)); }

    std::shared_ptr<ChooserScreen> chooser = std::make_shared<ChooserScreen>();
};

// A text is tapped where a finger on it lands: the button over a row's caption takes the tap, from
// `tap` and from `alert` alike, and the transcript names it; a caption on a panel presses the
// panel, named too; a refusal says why.
TEST_F(ConsoleShellTouchTest, ATextIsTappedWhereAFingerOnItLands) {
    const std::string screen = run("tap 我的位置\ntap 确认充值\n");
    EXPECT_EQ(chooser->panelPresses, 1) << screen;
    EXPECT_THAT(screen, HasSubstr("> tap 我的位置\na finger on \"我的位置\" lands on button: <image 功能.png>\n"));
    EXPECT_THAT(screen, HasSubstr("\"确认充值\" cannot be tapped now: it is disabled\n"));

    chooser->openChooser();
    const std::string transcript = run(
        "tap 自定义回放\n"
        "alert 昨天回放\n"
        "tap 回放时间\n"
        "tap 我的位置\n"
        "alert 明日回放\n");
    EXPECT_EQ(chooser->rows, (std::vector<int>{104, 102})) << transcript;
    EXPECT_THAT(transcript, HasSubstr("> tap 自定义回放\na finger on \"自定义回放\" lands on button:  #104\n"));
    EXPECT_THAT(transcript, HasSubstr("> alert 昨天回放\na finger on \"昨天回放\" lands on button:  #102\n"));
    EXPECT_THAT(transcript, HasSubstr("> tap 回放时间\n\"回放时间\" cannot be tapped now: it answers no tap\n"));
    EXPECT_THAT(transcript, HasSubstr("> tap 我的位置\n\"我的位置\" cannot be tapped now: covered by dialog {取  消}\n"));
    EXPECT_THAT(transcript, HasSubstr("> alert 明日回放\nno button \"明日回放\" (取  消)\n"));
    EXPECT_EQ(chooser->panelPresses, 1) << "nothing under the dialog is reached";
}

// Wheels whose rows follow the wheel before them, as a region picker's cities follow its
// province, and that say when they are moved.
// Provinces, their cities and the cities' districts; only 深圳市 has districts to choose.
class RegionWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    int pickerViewNumberOfRowsInComponent(PickerView&, int component) override {
        return static_cast<int>(titles(component).size());
    }
    std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, int row, int component) override {
        return titles(component)[static_cast<std::size_t>(row)];
    }
    void pickerViewDidSelectRowInComponent(PickerView& picker, int row, int component) override {
        if (component == 2) return;
        if (component == 0) {
            province = row;
            picker.reloadComponent(1);
            picker.selectRow(0, 1);
        }
        city = picker.selectedRowInComponent(1);
        picker.reloadComponent(2);
        picker.selectRow(0, 2);
    }

    int province = 1;
    int city = 1;

private:
    const std::vector<std::string>& titles(int component) const {
        static const std::vector<std::string> provinces{"广东", "湖南"};
        static const std::vector<std::string> guangdong{"广州市", "韶关市", "深圳市", "珠海市", "汕头市", "佛山市", "江门市",
                                                        "湛江市", "茂名市", "肇庆市", "惠州市", "梅州市", "汕尾市", "河源市"};
        static const std::vector<std::string> hunan{"长沙市", "株洲市"};
        static const std::vector<std::string> shenzhen{"南山区", "福田区", "宝安区"};
        static const std::vector<std::string> wholeCity{"市辖区"};
        if (component == 0) return provinces;
        if (component == 1) return province == 0 ? guangdong : hunan;
        return province == 0 && city == 2 ? shenzhen : wholeCity;
    }
};

// A sheet with a picker and its 取消 and 完成, lowered below the screen until the button beside its
// label raises it; 完成 lowers it again. It moves a moment after the touch, as it slides.
class TransferScreen : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("设备转移");
        auto caption = std::make_shared<Label>(Rect{10, 105, 95, 25}, "接受账户：");
        view()->addSubview(caption);
        target_ = std::make_shared<Button>(Rect{90, 100, 220, 35});
        target_->setTag(2);
        target_->setTitle("请选择");
        target_->addTarget(ControlEvent::TouchUpInside, [this](Control&) { slide(-kRise); });
        view()->addSubview(target_);

        sheet_ = std::make_shared<View>(Rect{0, kScreenHeight, 320, kSheetHeight});
        auto done = std::make_shared<Button>(Rect{250, 5, 60, 30});
        done->setTitle("完成");
        done->addTarget(ControlEvent::TouchUpInside, [this](Control&) {
            target_->setTitle(picker->resultText());
            slide(kRise);
        });
        sheet_->addSubview(done);
        picker = std::make_shared<PickerView>(Rect{0, 30, 320, 200});
        picker->setColumns({{"demo_shop", "demo_fleet"}});
        sheet_->addSubview(picker);
        view()->addSubview(sheet_);
    }

    std::shared_ptr<PickerView> picker;

private:
    static constexpr double kScreenHeight = 568;
    static constexpr double kSheetHeight = 260;
    static constexpr double kRise = 220;

    void slide(double dy) {
        platform::mainLoop().after(300ms, [this, dy] {
            auto frame = sheet_->frame();
            frame.y += dy;
            sheet_->setFrame(frame);
        });
    }

    std::shared_ptr<Button> target_;
    std::shared_ptr<View> sheet_;
};

class ConsoleShellPickTest : public ShellScriptFixture {
protected:
    ConsoleShellPickTest() { window->setRootViewController(std::make_shared<NavigationController>(transfer)); }

    std::shared_ptr<TransferScreen> transfer = std::make_shared<TransferScreen>();
};

class RegionPickTest : public ConsoleShellPickTest {
protected:
    RegionPickTest() {
        region->setDataSource(wheels);
        region->setDelegate(wheels);
        region->selectRow(1, 0);
        region->selectRow(1, 1);
        auto done = std::make_shared<Button>(Rect{250, 0, 60, 30});
        done->setTitle("完成");
        region->addSubview(done);
        transfer->view()->addSubview(region);
    }

    std::shared_ptr<RegionWheels> wheels = std::make_shared<RegionWheels>();
    std::shared_ptr<PickerView> region = std::make_shared<PickerView>(Rect{0, 300, 320, 200});
};

// A pick that fails on a later wheel leaves the earlier ones where they were, and names the
// choices of the wheel it failed on nearest to the word.
TEST_F(RegionPickTest, APickThatFailsMovesNoWheel) {
    for (const std::string pick : {"广东 深圳", "广东 深圳市 前海", "广东 深圳市 南山区 蛇口"}) {
        SCOPED_TRACE(pick);
        run("pick " + pick + "\n");
        EXPECT_EQ(wheels->province, 1);
        EXPECT_EQ(region->selectedRowInComponent(0), 1);
        EXPECT_EQ(region->selectedRowInComponent(1), 1);
        EXPECT_THAT(run("show\n"), HasSubstr("picker: 湖南 / 株洲市 / 市辖区\n"));
    }
    EXPECT_THAT(run("pick 广东 深圳市\n"), HasSubstr("~ picker: 广东 / 深圳市 / 南山区\n"));
}

// The wheels that turn are those the choice turns: 深圳市 has districts, 株洲市 none.
TEST_F(RegionPickTest, TheWheelsCountAsTheChoiceTurnsThem) {
    EXPECT_EQ(run("pick 广东 深圳市 福田区\n"), "> pick 广东 深圳市 福田区\n~ picker: 广东 / 深圳市 / 福田区\n");
    EXPECT_EQ(run("pick 湖南 株洲市 市辖区\n"),
              "> pick 湖南 株洲市 市辖区\npick takes a text for each wheel that turns, 2 on this picker\n");
    EXPECT_THAT(run("show\n"), HasSubstr("picker: 广东 / 深圳市 / 福田区\n"));
}

// A word that is no choice is answered with the choices nearest to it, else with all of them.
TEST_F(RegionPickTest, AMisspelledChoiceNamesTheNearest) {
    struct Case {
        std::string pick;
        std::string refusal;
    };
    for (const auto& c : std::vector<Case>{
             {"广冬", "no \"广冬\" on wheel 1 (nearest: 广东)"},
             {"湖南省", "no \"湖南省\" on wheel 1 (nearest: 湖南)"},
             {"广东 深圳", "no \"深圳\" on wheel 2 (nearest: 深圳市)"},
             {"广东 市", "no \"市\" on wheel 2 (广州市 | 韶关市 | 深圳市 | 珠海市 | 汕头市 | 佛山市 | 江门市 | 湛江市 | "
                         "茂名市 | 肇庆市 | 惠州市 | 梅州市 | 汕尾市 | 河源市)"},
             {"广东 深圳市 南三区", "no \"南三区\" on wheel 3 (nearest: 南山区)"},
             {"Guangdong", "no \"Guangdong\" on wheel 1 (广东 | 湖南)"},
         }) {
        EXPECT_EQ(run("pick " + c.pick + "\n"), "> pick " + c.pick + "\n" + c.refusal + "\n");
    }
}

// Only a day of the calendar that the date picker offers is taken: any other text moves no wheel;
// a day the picker does not offer is refused naming the days it offers.
TEST_F(ConsoleShellPickTest, ADateThatIsNoDayOfThePickerMovesNothing) {
    auto picker = std::make_shared<DatePicker>();
    picker->setDatePickerMode(DatePicker::Mode::Date);
    picker->setDateFields({2015, 3, 8, 8, 30, 0});
    picker->show();
    const auto before = picker->date();
    const std::string wheelDays = " (1900-01-01 to 2199-12-31)\n";
    const std::string noDate = "pick takes a date yyyy-MM-dd on this picker" + wheelDays;
    struct Case {
        std::string text;
        std::string refusal;
    };
    for (const auto& c : std::vector<Case>{
             {"2015-02-30", "\"2015-02-30\" is no day of the calendar\n"},
             {"2015-02-29", "\"2015-02-29\" is no day of the calendar\n"},
             {"2015-13-01", "\"2015-13-01\" is no day of the calendar\n"},
             {"2015-03-00", "\"2015-03-00\" is no day of the calendar\n"},
             {"9999-12-31", "no \"9999-12-31\" on this picker" + wheelDays},
             {"1899-12-31", "no \"1899-12-31\" on this picker" + wheelDays},
             {"15-03-10", noDate},
             {"2015-3-10", noDate},
             {"+015-03-10", noDate},
             {"2015-03-10 08:00", noDate},
             {"2015-03-10x", noDate},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run("pick " + c.text + "\n"), "> pick " + c.text + "\n" + c.refusal);
        EXPECT_EQ(picker->date(), before);
    }

    picker->setMinimumDate(DatePicker::fromFields({2015, 3, 1, 12, 0, 0}));
    picker->setMaximumDate(DatePicker::fromFields({2016, 2, 29, 12, 0, 0}));
    EXPECT_EQ(run("pick 2016-03-01\n"), "> pick 2016-03-01\nno \"2016-03-01\" on this picker (2015-03-01 to 2016-02-29)\n");
    EXPECT_EQ(picker->date(), before);
    EXPECT_THAT(run("pick 2016-02-29\n"), HasSubstr("~ date: 2016-02-29 08:30:00\n"));
    EXPECT_THAT(run("pick 2015-03-01\n"), HasSubstr("~ date: 2015-03-01 12:00:00\n"));
}

// The sheet below the screen is neither shown nor reached; its rising and lowering are told as it
// comes into view and leaves it. Its picker of one wheel takes one text, not two.
TEST_F(ConsoleShellPickTest, ASheetBelowTheScreenIsNeitherShownNorTouched) {
    const std::string lowered = run(
        "show\n"
        "pick demo_fleet\n"
        "tap 完成\n");
    EXPECT_THAT(lowered, Not(HasSubstr("picker:")));
    EXPECT_THAT(lowered, Not(HasSubstr("button: 完成")));
    EXPECT_THAT(lowered, HasSubstr("> pick demo_fleet\nno picker shown; a button beside its label may open one: "
                                   "#2 (接受账户： 请选择)\n"));
    EXPECT_THAT(lowered, HasSubstr("> tap 完成\nno view named \"完成\"\n"));
    EXPECT_EQ(transfer->picker->selectedRowInComponent(0), 0);

    EXPECT_EQ(run("tap 请选择\n"
                  "wait 1\n"
                  "pick demo_fleet demo_shop\n"
                  "pick demo_fleet\n"
                  "wait 1\n"),
              "> tap 请选择\n"
              "(nothing changed)\n"
              "> wait 1\n"
              "+ button: 完成\n"
              "+ picker: demo_shop\n"
              "> pick demo_fleet demo_shop\n"
              "pick takes a text for each wheel that turns, 1 on this picker\n"
              "> pick demo_fleet\n"
              "~ button: demo_fleet #2\n"
              "~ picker: demo_fleet\n"
              "> wait 1\n"
              "- button: 完成\n"
              "- picker: demo_fleet\n");
}

}  // namespace
}  // namespace tracker::shell
