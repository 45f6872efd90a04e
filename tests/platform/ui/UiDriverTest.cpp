/*
 * Exercises UiDriver, which finds views on the key window by text, tag or neighbouring label and
 * acts on them as a user would: tapping, typing, pressing return, moving sliders, choosing rows,
 * pulling to refresh and navigating. A view counts only when a user could reach it. It must be in
 * the window and visible through all its ancestors. To be acted on, it must also be enabled, take
 * touches, and lie outside any full-window cover or covered screen; among matches, the topmost
 * wins. FormScreen places reachable and unreachable controls on the root of a navigation stack,
 * and the effects of each action are read back from the shared log.
 */
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
namespace {

using Log = std::vector<std::string>;

// Builds a button at a fixed frame that logs "<title> down" and "<title> up", so a test sees both
// which button was hit and the order of its events.
std::shared_ptr<Button> button(const std::string& title, int tag, std::shared_ptr<Log> log) {
    auto b = std::make_shared<Button>(Rect{20, 100, 280, 44});
    b->setTitle(title);
    b->setTag(tag);
    b->addTarget(ControlEvent::TouchDown, [log, title](Control&) { log->push_back(title + " down"); });
    b->addTarget(ControlEvent::TouchUpInside, [log, title](Control&) { log->push_back(title + " up"); });
    return b;
}

// A form: a name field, a secure password field, a login button, and controls that a user
// cannot reach (hidden, inside a hidden box, transparent, disabled, inside a box that takes no
// touches).
class FormScreen : public ViewController, public TextFieldDelegate {
public:
    explicit FormScreen(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    // The name field gets tag 3, which tests use to find it, and this screen as its delegate, so
    // its editing callbacks reach the log.
    void viewDidLoad() override {
        auto root = view();
        name = std::make_shared<TextField>(Rect{92, 5, 180, 53});
        name->setPlaceholder("请输入账号");
        name->setTag(3);
        name->setDelegate(weakSelf<TextFieldDelegate>());
        name->addTarget(ControlEvent::EditingChanged, [log = log_](Control&) { log->push_back("changed"); });
        root->addSubview(name);
        password = std::make_shared<TextField>();
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        root->addSubview(password);
        root->addSubview(button("登录", 1, log_));

        // Tags 10 to 14 each stand for one way a control can be out of reach. All of them log like
        // the login button, so an empty log proves none of them was touched.
        auto hidden = button("隐藏", 10, log_);
        hidden->setHidden(true);
        root->addSubview(hidden);
        auto box = std::make_shared<View>();
        box->setHidden(true);
        box->addSubview(button("内部", 11, log_));
        root->addSubview(box);
        auto clear = button("透明", 12, log_);
        clear->setAlpha(0);
        root->addSubview(clear);
        auto off = button("停用", 13, log_);
        off->setEnabled(false);
        root->addSubview(off);
        auto deaf = std::make_shared<View>();
        deaf->setUserInteractionEnabled(false);
        deaf->addSubview(button("无触摸", 14, log_));
        root->addSubview(deaf);
    }
    // Touching the background force-ends editing; UiDriver::tapBackground relies on this.
    void touchesBegan() override { view()->endEditing(true); }

    void textFieldDidBeginEditing(TextField&) override { log_->push_back("began"); }
    void textFieldDidEndEditing(TextField&) override { log_->push_back("ended"); }
    bool textFieldShouldReturn(TextField&) override {
        log_->push_back("return");
        return true;
    }
    // Logs each proposed edit as "replace location+length text" and refuses every edit while the
    // field holds "locked".
    bool textField(TextField& f, TextRange range, const std::string& replacement) override {
        log_->push_back("replace " + std::to_string(range.location) + "+" + std::to_string(range.length) + " " +
                        replacement);
        return f.text() != "locked";
    }

    std::shared_ptr<TextField> name;
    std::shared_ptr<TextField> password;

private:
    std::shared_ptr<Log> log_;
};

class UiDriverTest : public ::testing::Test {
protected:
    // Making the window key is what lets the driver see the form; the destructor clears the key
    // window so the next test starts without one.
    UiDriverTest() {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    ~UiDriverTest() override { Window::resetKey(); }

    // Members are initialised in declaration order, so the log exists before the form, the form
    // before nav, and the window before ui.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<FormScreen> form = std::make_shared<FormScreen>(log);
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(form);
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 568});
    UiDriver ui{window};
};

TEST_F(UiDriverTest, TapsByTextAndTagWithTouchDownFirst) {
    EXPECT_TRUE(ui.tapText("登录"));
    EXPECT_TRUE(ui.tapTag(1));
    // Each tap sends TouchDown before TouchUpInside.
    EXPECT_EQ(*log, (Log{"登录 down", "登录 up", "登录 down", "登录 up"}));
    EXPECT_EQ(ui.findByText("请输入账号"), form->name) << "an empty field is found by its placeholder";
}

TEST_F(UiDriverTest, AFieldAnswersToItsPlaceholderAlsoOnceFilled) {
    form->name->setText("demo");
    EXPECT_EQ(ui.findByText("请输入账号"), form->name);
    EXPECT_EQ(ui.findByText("demo"), form->name);
}

TEST_F(UiDriverTest, WhatTheUserCannotReachIsNotFoundOrTapped) {
    // The hidden button, the button in the hidden box and the transparent button are not found at
    // all. The disabled button is found but cannot be tapped, and neither can the button inside
    // the box that takes no touches.
    for (int tag : {10, 11, 12}) EXPECT_EQ(ui.findByTag(tag), nullptr) << tag;
    EXPECT_EQ(ui.findByText("内部"), nullptr);
    EXPECT_FALSE(ui.tapText("隐藏"));
    ASSERT_NE(ui.findByText("停用"), nullptr);
    EXPECT_FALSE(ui.tapText("停用"));
    EXPECT_FALSE(ui.tapText("无触摸"));
    EXPECT_TRUE(log->empty());

    auto detached = std::make_shared<Button>();
    EXPECT_FALSE(ui.tap(detached)) << "a view outside the window";
}

TEST_F(UiDriverTest, TheTopmostViewWins) {
    // A button titled the same as the form's login button, placed on an overlay, is found in
    // preference to it because the overlay is on top.
    auto overlay = std::make_shared<View>(window->bounds());
    overlay->addSubview(button("登录", 99, log));
    window->addOverlay(overlay);
    EXPECT_EQ(ui.findByText("登录")->tag(), 99);
    window->removeOverlay(overlay);
    EXPECT_EQ(ui.findByText("登录")->tag(), 1);
}

// Loading overlays, alerts and any view over the whole window that takes touches stop the touches
// meant for what is under them; a box-only loading indicator, or a full-screen view that takes no
// touches, lets them through.
TEST_F(UiDriverTest, AViewOverTheWholeWindowTakesTheTouchesMeantForWhatIsUnder) {
    // deafSheet spans the window but takes no touches. partial covers only the top 300 points,
    // over both the name field and the login button, yet it does not count as a cover.
    auto deafSheet = std::make_shared<View>(window->bounds());
    deafSheet->setUserInteractionEnabled(false);
    auto partial = std::make_shared<View>(Rect{0, 0, 320, 300});
    // Each case shows one kind of view and says whether it should block; its hide step restores
    // the window for the next case.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<View>()> show;
        std::function<void()> hide;
        bool covers;
    };
    auto hud = std::make_shared<Hud>("正在登录...");
    auto alert = AlertView::create("提示", "设备已过期", {}, "取消", {});
    const std::vector<Case> cases{
        {"hud", [&] { hud->show(true); return hud; }, [&] { hud->hide(true); }, true},
        {"loading overlay", [] { GifHud::showWithOverlay(); return GifHud::current(); }, [] { GifHud::dismiss(); }, true},
        {"alert", [&] { alert->show(); return alert; }, [&] { window->removeOverlay(alert); }, true},
        {"loading box", [] { GifHud::show(); return GifHud::current(); }, [] { GifHud::dismiss(); }, false},
        {"sheet without touches", [&] { window->addOverlay(deafSheet); return deafSheet; },
         [&] { window->removeOverlay(deafSheet); }, false},
        {"part of the screen", [&] { window->addOverlay(partial); return partial; },
         [&] { window->removeOverlay(partial); }, false},
    };
    // For each case, coverOver returns the shown view when it blocks and nullptr otherwise.
    // Tapping and typing fail exactly when the view blocks, and in that case nothing reaches the
    // log.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log->clear();
        auto cover = c.show();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(ui.coverOver(*form->name), c.covers ? cover : nullptr);
        EXPECT_EQ(ui.tapText("登录"), !c.covers);
        EXPECT_EQ(ui.typeText(form->name, "demo"), !c.covers);
        EXPECT_EQ(log->empty(), c.covers) << "nothing under a cover hears of the touches";
        c.hide();
    }
    // Once every view is hidden the button works again, so no case left a cover behind.
    EXPECT_TRUE(ui.tapText("登录"));
}

TEST_F(UiDriverTest, TypingIsReportedAsAUserEdit) {
    // The first typeText replaces range 0+0 with "abc", and the second replaces the whole 0+3 with
    // "abcd", so typing replaces the text rather than appending to it. Each typeText begins and
    // ends editing; pressReturn begins editing and returns without ending it, so the field stays
    // first responder.
    EXPECT_TRUE(ui.typeText(ui.findByTag(3), "abc"));
    EXPECT_EQ(form->name->text(), "abc");
    EXPECT_TRUE(ui.typeText(form->name, "abcd"));
    EXPECT_TRUE(ui.pressReturn(form->name));
    EXPECT_EQ(*log, (Log{"began", "replace 0+0 abc", "changed", "ended", "began", "replace 0+3 abcd", "changed",
                         "ended", "began", "return"}));
    EXPECT_TRUE(form->name->isFirstResponder());

    // This goes through FormScreen::touchesBegan, which force-ends editing.
    ui.tapBackground();
    EXPECT_FALSE(form->name->isFirstResponder());

    form->name->setText("locked");
    EXPECT_FALSE(ui.typeText(form->name, "x")) << "the delegate refused the change";
    EXPECT_EQ(form->name->text(), "locked");
}

TEST_F(UiDriverTest, ReadsAndDrivesTheNavigationStack) {
    // The form's title is also what the back button shows once detail is pushed.
    form->setTitle("登录");
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("详情");
    int saved = 0;
    detail->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("保存", BarButtonItem::Style::Done, [&saved] { ++saved; }));
    nav->pushViewController(detail, true);

    // navigationStack lists controller class names from bottom to top.
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"FormScreen", "ViewController"}));
    EXPECT_EQ(ui.title(), "详情");
    EXPECT_EQ(ui.topViewController(), detail);
    EXPECT_EQ(ui.findByText("请输入账号"), nullptr) << "the covered screen is off the window";
    // A right bar button item can be tapped by its title.
    EXPECT_TRUE(ui.tapText("保存"));
    EXPECT_EQ(saved, 1);

    EXPECT_TRUE(ui.tapText("登录")) << "the back button shows the previous title";
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"FormScreen"}));
    EXPECT_FALSE(ui.pressBack()) << "no back button on the root";

    // With the bar hidden, title() falls back to the top controller's own title.
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(ui.title(), "登录") << "without a bar, the screen's own title";
}

TEST_F(UiDriverTest, APresentedScreenCoversTheOneBelow) {
    auto modal = std::make_shared<ViewController>();
    modal->view()->addSubview(button("关闭", 20, log));
    form->presentViewController(modal, true);
    EXPECT_EQ(ui.topViewController(), modal);
    EXPECT_EQ(ui.findByText("请输入账号"), nullptr);
    // Only the presented screen's texts are visible; the form beneath contributes none.
    EXPECT_EQ(ui.visibleTexts(), (std::vector<std::string>{"关闭"}));
    EXPECT_TRUE(window->overlays().empty()) << "a presented screen is no overlay";

    modal->dismissViewControllerAnimated(true);
    EXPECT_EQ(ui.findByText("关闭"), nullptr);
    // After dismissal the form's field is found again.
    EXPECT_EQ(ui.findByText("请输入账号"), form->name);
}

TEST_F(UiDriverTest, RecognisersOnlyHearViewsThatTakeTouches) {
    // The recogniser reads the tag through g.view(), so tappedTag == 70 shows it fired on this
    // label.
    auto label = std::make_shared<Label>(Rect{0, 300, 100, 20}, "60秒");
    label->setTag(70);
    int tappedTag = 0;
    label->addGestureRecognizer(std::make_shared<GestureRecognizer>(
        GestureRecognizer::Kind::Tap, [&tappedTag](GestureRecognizer& g) { tappedTag = g.view()->tag(); }));
    form->view()->addSubview(label);

    EXPECT_FALSE(ui.tapText("60秒")) << "a label takes no touches until told to";
    label->setUserInteractionEnabled(true);
    EXPECT_TRUE(ui.tapText("60秒"));
    EXPECT_EQ(tappedTag, 70);
}

TEST_F(UiDriverTest, ControlsNeedAUserValue) {
    auto slider = std::make_shared<Slider>();
    int changes = 0;
    slider->addTarget(ControlEvent::ValueChanged, [&changes](Control&) { ++changes; });
    form->view()->addSubview(slider);
    // A plain tap does not count as a value for a slider. moveSlider sets the value and fires
    // ValueChanged once, and it is refused on a hidden slider, leaving the value at 0.5.
    EXPECT_FALSE(ui.tap(slider));
    EXPECT_TRUE(ui.moveSlider(slider, 0.5));
    EXPECT_EQ(changes, 1);
    slider->setHidden(true);
    EXPECT_FALSE(ui.moveSlider(slider, 0.7));
    EXPECT_EQ(slider->value(), 0.5);
}

// A table of two fixed rows that records the index of each selected row.
class Devices : public TableViewDataSource, public TableViewDelegate {
public:
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>();
        cell->textLabel()->setText(ip.row == 0 ? "粤B12345" : "粤B67890");
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override { chosen.push_back(ip.row); }
    std::vector<int> chosen;
};

// A field is named by the label left of it on its own screen: a toast passing over the row,
// nearer to the field, labels nothing.
TEST_F(UiDriverTest, AFieldsLabelIsOnItsOwnScreen) {
    // The label sits left of the field at about the same height. The toast label, at window x 85,
    // lies nearer the field, but it belongs to an overlay, so labelOf passes over it.
    form->view()->addSubview(std::make_shared<Label>(Rect{10, 305, 70, 25}, "手机号码"));
    auto field = std::make_shared<TextField>(Rect{90, 300, 200, 35});
    form->view()->addSubview(field);
    auto toast = std::make_shared<View>(Rect{0, 290, 320, 50});
    toast->addSubview(std::make_shared<Label>(Rect{85, 15, 4, 25}, "请先设置提醒方式"));
    window->addOverlay(toast);
    EXPECT_EQ(ui.labelOf(*field), "手机号码");
    EXPECT_EQ(ui.findField("手机号码"), field);
}

TEST_F(UiDriverTest, RowsAreChosenByTapOrText) {
    auto devices = std::make_shared<Devices>();
    auto table = std::make_shared<TableView>(Rect{0, 64, 320, 400});
    table->setDataSource(devices);
    table->setDelegate(devices);
    int refreshes = 0;
    table->addPullToRefreshWithActionHandler([&refreshes] { ++refreshes; });
    form->view()->addSubview(table);

    // The tap records row 1, selecting by text records row 0, and selectRow({0, 1}) records row 1
    // again. Row 2 does not exist, so the call fails, giving {1, 0, 1}.
    EXPECT_TRUE(ui.tap(ui.findByText("粤B67890"))) << "a tap on the cell's label lands on the row";
    EXPECT_TRUE(ui.selectRowWithText("粤B12345"));
    EXPECT_TRUE(ui.selectRow({0, 1}));
    EXPECT_FALSE(ui.selectRow({0, 2}));
    EXPECT_EQ(devices->chosen, (std::vector<int>{1, 0, 1}));

    EXPECT_EQ(ui.findByText("下拉刷新..."), nullptr) << "the resting header is out of sight";
    // Pulling runs the handler once and leaves the header showing its loading text.
    EXPECT_TRUE(ui.pullToRefresh());
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(ui.findByText("拼命加载中..."), nullptr);
    EXPECT_FALSE(ui.loadMore()) << "this table has no load-more";
}

// A row out of view is scrolled into view, as a user would, and then touched; the screen shows the
// rows now in view and no others.
TEST_F(UiDriverTest, ARowOutOfViewIsScrolledToThenTouched) {
    // A data source with 100000 rows that reuses cells under one identifier, so only the rows in
    // view need cells.
    class LongList : public TableViewDataSource, public TableViewDelegate {
    public:
        int tableViewNumberOfRowsInSection(TableView&, int) override { return 100000; }
        std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath ip) override {
            auto cell = table.dequeueReusableCellWithIdentifier("car");
            if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "car");
            cell->textLabel()->setText("车" + std::to_string(ip.row));
            return cell;
        }
        void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override { chosen.push_back(ip.row); }
        std::vector<int> chosen;
    };
    auto list = std::make_shared<LongList>();
    // Three rows fit in a table 132 points high, as the first screen below shows.
    auto table = std::make_shared<TableView>(Rect{0, 64, 320, 132});
    table->setDataSource(list);
    table->setDelegate(list);
    form->view()->addSubview(table);
    // Keeps the screen description from "table:" onwards, so only the table's rows are compared.
    auto screen = [&] {
        const std::string text = describeScreen(window);
        return text.substr(text.find("table:"));
    };
    EXPECT_EQ(screen(), "table:\n  row 0.0: 车0\n  row 0.1: 车1\n  row 0.2: 车2\n");

    // Selecting row 70000 scrolls until that row is the last one in view, with 69998 and 69999
    // above it, and marks it selected.
    EXPECT_TRUE(ui.selectRow({0, 70000}));
    EXPECT_EQ(list->chosen, (std::vector<int>{70000}));
    EXPECT_EQ(screen(), "table:\n  row 0.69998: 车69998\n  row 0.69999: 车69999\n  row 0.70000: 车70000 [selected]\n");
    EXPECT_TRUE(ui.selectRowWithText("车69998"));
    EXPECT_FALSE(ui.selectRowWithText("车0")) << "a row out of view shows no text to pick";
    // Index 100000 is one past the last row (99999), so selectRow fails.
    EXPECT_FALSE(ui.selectRow({0, 100000}));
    EXPECT_EQ(list->chosen, (std::vector<int>{70000, 69998}));
}

}  // namespace
}  // namespace platform::ui
