#include "shell/ConsoleShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <climits>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/kits/CameraStandin.h"
#include "platform/kits/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Button.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "ShellScriptFixture.h"
#include "support/TempFolder.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// A list of two devices: the first refuses with a toast, the second asks with an alert.
class DeviceListScreen : public ViewController,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public AlertViewDelegate {
public:
    void viewDidLoad() override {
        setTitle("设备列表");
        // Below the navigation bar, as a list's rows are seen and touched.
        const Rect bounds = view()->bounds();
        table_ = std::make_shared<TableView>(Rect{0, 64, bounds.width, bounds.height - 64});
        auto self = std::static_pointer_cast<DeviceListScreen>(shared_from_this());
        table_->setDataSource(self);
        table_->setDelegate(self);
        table_->addPullToRefreshWithActionHandler([] { Banner::showInfo("列表加载成功"); });
        view()->addSubview(table_);
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Cell");
        cell->textLabel()->setText(ip.row == 0 ? "GT02A 待机" : "ET100 过期");
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override {
        if (ip.row == 0) {
            Toast::show("待机未上线，暂时不能定位");
            return;
        }
        auto alert = AlertView::create("提示", "设备已过期", std::static_pointer_cast<DeviceListScreen>(shared_from_this()),
                                       "取消", {"续费"});
        alert->setTag(552);
        alert->show();
    }
    void alertView(AlertView& alert, int index) override { answers.emplace_back(alert.tag(), index); }

    std::vector<std::pair<int, int>> answers;

private:
    std::shared_ptr<TableView> table_;
};

// A name and a password field, and a button that refuses an empty name and otherwise opens the
// list.
class SignInScreen : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("登录");
        name_ = std::make_shared<TextField>(Rect{20, 100, 280, 40});
        name_->setPlaceholder("请输入账号");
        view()->addSubview(name_);
        auto password = std::make_shared<TextField>(Rect{20, 220, 280, 40});
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        view()->addSubview(password);
        auto button = std::make_shared<Button>(Rect{20, 160, 280, 44});
        button->setTitle("登录");
        button->setTag(1);
        button->addTarget(ControlEvent::TouchUpInside, [this](Control&) { signIn(); });
        view()->addSubview(button);
    }

    std::shared_ptr<DeviceListScreen> list = std::make_shared<DeviceListScreen>();

private:
    void signIn() {
        if (name_->text().empty()) {
            Banner::showError("请输入您的账号");
            return;
        }
        navigationController()->pushViewController(list, true);
    }

    std::shared_ptr<TextField> name_;
};

// A form whose fields are named by the labels left of them; one also has a placeholder.
class ContactScreen : public ViewController {
public:
    void viewDidLoad() override {
        setTitle("联系人");
        double y = 100;
        for (const char* caption : {"姓名：", "电话"}) {
            auto label = std::make_shared<Label>(Rect{10, y + 5, 95, 25});
            label->setText(caption);
            view()->addSubview(label);
            auto field = std::make_shared<TextField>(Rect{90, y, 220, 35});
            view()->addSubview(field);
            fields.push_back(field);
            y += 50;
        }
        fields.back()->setPlaceholder("请输入电话号码");
    }

    std::vector<std::shared_ptr<TextField>> fields;
};

class ConsoleShellTest : public ShellScriptFixture {
protected:
    ConsoleShellTest() {
        window->setRootViewController(std::make_shared<NavigationController>(signIn));
    }

    std::shared_ptr<SignInScreen> signIn = std::make_shared<SignInScreen>();
};

TEST_F(ConsoleShellTest, APipedScriptSignsInAndWalksTheList) {
    const std::string transcript = run(
        "# a refused sign-in, then a good one\n"
        "tap 登录\n"
        "wait 2\n"
        "type 请输入账号 demo\n"
        "tap #1\n"
        "row 0 0\n"
        "row ET100 过期\n"
        "alert 续费\n"
        "pull\n"
        "back\n"
        "quit\n"
        "tap 登录\n");
    EXPECT_EQ(transcript,
              "> tap 登录\n"
              "banner (error): 请输入您的账号\n"
              "> wait 2\n"
              "gone: banner (error): 请输入您的账号\n"
              "> type 请输入账号 demo\n"
              "~ field: demo (placeholder 请输入账号)\n"
              "> tap #1\n"
              "screen: 设备列表  [SignInScreen > DeviceListScreen]\n"
              "> row 0 0\n"
              "~ row 0.0: GT02A 待机 [selected]\n"
              "toast: 待机未上线，暂时不能定位\n"
              "> row ET100 过期\n"
              "~ row 0.0: GT02A 待机\n"
              "~ row 0.1: ET100 过期 [selected]\n"
              "alert [tag 552]: 提示 / 设备已过期 {取消 | 续费}\n"
              "> alert 续费\n"
              "gone: alert [tag 552]: 提示 / 设备已过期 {取消 | 续费}\n"
              "> pull\n"
              "+ refresh: 拼命加载中...\n"
              "banner (info): 列表加载成功\n"
              "> back\n"
              "screen: 登录  [SignInScreen]\n"
              "> quit\n");
    EXPECT_EQ(signIn->list->answers, (std::vector<std::pair<int, int>>{{552, 1}}));
}

TEST_F(ConsoleShellTest, AWaitReportsABannerThatCameAndWentDuringIt) {
    loop->after(std::chrono::milliseconds(500), [] { platform::ui::Banner::showInfo("列表加载成功"); });
    EXPECT_EQ(run("wait 3\n"),
              "> wait 3\n"
              "banner (info): 列表加载成功\n"
              "gone: banner (info): 列表加载成功\n");
}

// What came during a wait is told in the order it came: a banner of the screen before a new one
// ahead of the new screen's line, the new screen's own banner after it.
TEST_F(ConsoleShellTest, AWaitTellsANewScreenAndItsBannersInTheOrderTheyCame) {
    loop->after(200ms, [] { platform::ui::Banner::showError("请输入您的账号"); });
    loop->after(2500ms, [this] {
        signIn->navigationController()->pushViewController(signIn->list, false);
        platform::ui::Banner::showInfo("列表加载成功");
    });
    EXPECT_EQ(run("wait 5\n"),
              "> wait 5\n"
              "banner (error): 请输入您的账号\n"
              "gone: banner (error): 请输入您的账号\n"
              "screen: 设备列表  [SignInScreen > DeviceListScreen]\n"
              "banner (info): 列表加载成功\n"
              "gone: banner (info): 列表加载成功\n");
}

// The first screen is named as a new screen is, then shown as show prints it.
TEST_F(ConsoleShellTest, TheOpeningNamesTheFirstScreen) {
    std::istringstream in;
    std::ostringstream out;
    const ConsoleShell shell(in, out);
    EXPECT_EQ(shell.openingText(), "screen: 登录  [SignInScreen]\n" + shell.screenText());
}

// What changed while any command ran (an answer that came in meanwhile) is told once, under that
// command, and not again after the next.
TEST_F(ConsoleShellTest, AChangeWhileAnyCommandRunsIsToldOnceUnderIt) {
    const support::TempFolder scratch;
    const auto file = scratch / "told.png";
    auto note = std::make_shared<Label>(Rect{20, 300, 280, 20}, "排序: 名称");
    signIn->view()->addSubview(note);
    for (const std::string& command : std::vector<std::string>{"show", "help", "snap " + file.string()}) {
        SCOPED_TRACE(command);
        loop->post([note, command] {
            note->setText("排序: " + command);
            Banner::showInfo("列表加载成功");
        });
        const std::string transcript = run(command + "\nwait 1\nwait 2\n");
        const std::string told = "~ label: 排序: " + command + "\nbanner (info): 列表加载成功\n> wait 1\n(nothing changed)\n";
        EXPECT_THAT(transcript, HasSubstr(told)) << transcript;
        EXPECT_EQ(transcript.find("\nbanner (info)"), transcript.rfind("\nbanner (info)")) << transcript;
        EXPECT_THAT(transcript, HasSubstr("> wait 2\ngone: banner (info): 列表加载成功\n"));
    }
}

// A banner shown again while its like is up comes again, and is told again.
TEST_F(ConsoleShellTest, ABannerThatComesAgainIsToldAgain) {
    EXPECT_EQ(run("tap 登录\ntap 登录\nwait 1\nwait 2\n"),
              "> tap 登录\n"
              "banner (error): 请输入您的账号\n"
              "> tap 登录\n"
              "banner (error): 请输入您的账号\n"
              "> wait 1\n"
              "(nothing changed)\n"
              "> wait 2\n"
              "gone: banner (error): 请输入您的账号\n");
}

// A password typed over another of its length is a change though its dots stay, and the same
// password typed again is none.
TEST_F(ConsoleShellTest, TypingReportsTheFieldAsItNowReads) {
    const std::string transcript = run(
        "type 请输入账号 demo\n"
        "type demo demo\n"
        "type 请输入密码 abc\n"
        "type 请输入密码 xyz\n"
        "type 请输入密码 xyz\n");
    EXPECT_EQ(transcript,
              "> type 请输入账号 demo\n"
              "~ field: demo (placeholder 请输入账号)\n"
              "> type demo demo\n"
              "(nothing changed)\n"
              "> type 请输入密码 •••\n"
              "~ field: ••• (placeholder 请输入密码)\n"
              "> type 请输入密码 •••\n"
              "~ field: ••• (placeholder 请输入密码)\n"
              "> type 请输入密码 •••\n"
              "(nothing changed)\n");
}

// The password typed into a secure field shows as its dots in the transcript, also when the field
// is misnamed, and nothing of it reaches the log; text typed at anything else reads as typed.
TEST_F(ConsoleShellTest, APasswordEchoesAsDots) {
    platform::LogCapture log;
    const std::string transcript = run(
        "type 请输入密码 \"s3cret 密码\"\n"
        "type 请输入密 s3cret\n"
        "type 登录 demo\n");
    EXPECT_EQ(transcript,
              "> type 请输入密码 •••••••••\n"
              "~ field: ••••••••• (placeholder 请输入密码)\n"
              "> type 请输入密 ••••••\n"
              "no view named \"请输入密\"\n"
              "> type 登录 demo\n"
              "cannot type into \"登录\": it is no field\n");
    EXPECT_THAT(log.text(), ::testing::Not(HasSubstr("s3cret")));
}

// While the loading overlay covers the screen, taps and typing reach nothing under it, and the
// shell says what covers the view. The loading image is set here: the HUD keeps the one it was
// last given, by any test before.
TEST_F(ConsoleShellTest, NothingUnderTheLoadingOverlayIsReached) {
    GifHud::setGifWithImageName("努力加载小动画@2x.gif");
    GifHud::showWithOverlay();
    const std::string transcript = run(
        "tap 登录\n"
        "tap 登录\n"
        "type 请输入账号 demo\n"
        "back\n");
    GifHud::dismiss();
    EXPECT_EQ(transcript,
              "> tap 登录\n"
              "\"登录\" cannot be tapped now: covered by loading: 努力加载小动画@2x.gif (covers the screen)\n"
              "> tap 登录\n"
              "\"登录\" cannot be tapped now: covered by loading: 努力加载小动画@2x.gif (covers the screen)\n"
              "> type 请输入账号 demo\n"
              "cannot type into \"请输入账号\": covered by loading: 努力加载小动画@2x.gif (covers the screen)\n"
              "> back\n"
              "no back button: covered by loading: 努力加载小动画@2x.gif (covers the screen)\n");
    EXPECT_EQ(platform::ui::Banner::current(), nullptr) << "the button under the overlay was not pressed";
    EXPECT_THAT(run("tap 登录\n"), HasSubstr("banner (error): 请输入您的账号"));
}

TEST_F(ConsoleShellTest, AFilledFieldIsStillNamedByItsPlaceholder) {
    const std::string transcript = run(
        "type 请输入账号 demo\n"
        "type 请输入账号 other\n");
    EXPECT_THAT(transcript, HasSubstr("> type 请输入账号 other\n~ field: other (placeholder 请输入账号)\n"));
}

TEST_F(ConsoleShellTest, ShowPrintsTheScreenAndItsOverlays) {
    Toast::show("one");
    Toast::show("two");
    const std::string transcript = run("tap 登录\nshow\n");
    EXPECT_THAT(transcript, HasSubstr("请输入账号"));
    EXPECT_THAT(transcript, HasSubstr("button: 登录 #1"));
    EXPECT_THAT(transcript, HasSubstr("toast: one\nbanner (error): 请输入您的账号\ntoasts waiting: 1\n"));
}

// A view whose description the memory left cannot hold the second time, in the first command:
// the shell describes the screen once as it starts, to tell its changes later.
class TooLargeToDescribe : public View, public SelfDescribingView {
public:
    std::vector<std::string> describeLines() const override {
        if (++described_ == 2) throw std::bad_alloc();
        return {"described"};
    }

private:
    mutable int described_ = 0;
};

TEST_F(ConsoleShellTest, ACommandThatRunsOutOfMemoryIsRefusedAndTheShellGoesOn) {
    signIn->view()->addSubview(std::make_shared<TooLargeToDescribe>());
    const std::string transcript = run("show\ntap 登录\n");
    EXPECT_THAT(transcript, HasSubstr("show: not enough memory; not done"));
    EXPECT_THAT(transcript, HasSubstr("banner (error): 请输入您的账号"));
}

// Buttons that show no title or image and carry no tag (an opened menu's panel): show names each
// by its place in reading order, and tap takes that name.
TEST_F(ConsoleShellTest, AButtonShowingNothingIsTappedByTheNameShowPrints) {
    std::vector<int> tapped;
    for (const int place : {1, 2}) {
        auto blank = std::make_shared<Button>(Rect{40.0 * place, 400, 30, 30});
        blank->addTarget(ControlEvent::TouchUpInside, [&tapped, place](Control&) { tapped.push_back(place); });
        signIn->view()->addSubview(blank);
    }
    const std::string transcript = run("show\ntap \"<blank 2>\"\ntap \"<blank 1>\"\n");
    EXPECT_THAT(transcript, HasSubstr("button: <blank 1>\nbutton: <blank 2>\n"));
    EXPECT_THAT(transcript, Not(HasSubstr("no view named")));
    EXPECT_EQ(tapped, (std::vector<int>{2, 1}));
}

TEST_F(ConsoleShellTest, MistakesAreReportedAndTheShellGoesOn) {
    const std::string transcript = run(
        "fly away\n"
        "tap 注册\n"
        "tap #99\n"
        "type \"no such field\" text\n"
        "row 3 7\n"
        "alert 确定\n"
        "back\n"
        "more\n"
        "wait soon\n"
        "wait -1\n"
        "press 登录\n"
        "tap 登录\n");
    for (const char* message : {"unknown command \"fly\"", "no view named \"注册\"", "no view named \"#99\"",
                                "no view named \"no such field\"", "no row \"3 7\"", "no alert is shown",
                                "no back button", "no table that loads more",
                                "wait takes a number of seconds (0 to 3600)",
                                "\"登录\" cannot be pressed now: it answers no press and hold"}) {
        EXPECT_THAT(transcript, HasSubstr(message));
    }
    EXPECT_THAT(transcript, HasSubstr("banner (error): 请输入您的账号"));
}

// A command given nothing to act on says what it takes; one given words it takes none of
// refuses them, quit too, and the shell goes on.
TEST_F(ConsoleShellTest, ACommandSaysWhatItTakes) {
    const std::string transcript = run(
        "tap\n"
        "row\n"
        "press \"\"\n"
        "type\n"
        "alert\n"
        "back now\n"
        "help me\n"
        "quit now\n"
        "tap 登录\n");
    for (const char* message : {"> tap\ntap takes a view: #TAG, its identifier or what it shows\n",
                                "> row\nrow takes a row: SECTION ROW, SECTION.ROW or a text it shows\n",
                                "press takes a view", "> type\ntype takes a field and a text\n",
                                "> alert\nalert takes a button's title or index\n", "> back now\nback takes no words\n",
                                "> help me\nhelp takes no words\n", "> quit now\nquit takes no words\n"}) {
        EXPECT_THAT(transcript, HasSubstr(message));
    }
    EXPECT_THAT(transcript, Not(HasSubstr("no view named")));
    EXPECT_THAT(transcript, HasSubstr("> tap 登录\nbanner (error): 请输入您的账号\n"));
}

TEST_F(ConsoleShellTest, AnAlertButtonMayBeNamedByIndexAndAWrongOneListsTheChoices) {
    const std::string transcript = run(
        "type 请输入账号 demo\n"
        "tap 登录\n"
        "row 0 1\n"
        "alert 续 费\n"
        "alert 0\n");
    EXPECT_THAT(transcript, HasSubstr("no button \"续 费\" (取消 | 续费)"));
    EXPECT_EQ(signIn->list->answers, (std::vector<std::pair<int, int>>{{552, 0}}));
}

TEST_F(ConsoleShellTest, ARowIsPickedByPositionAsShowPrintsIt) {
    const std::string transcript = run(
        "type 请输入账号 demo\n"
        "tap 登录\n"
        "show\n"
        "row 0.1\n"
        "alert 0\n"
        "row 0 1\n"
        "alert 1\n"
        "row 0.x\n");
    EXPECT_THAT(transcript, HasSubstr("  row 0.1: ET100 过期\n"));
    EXPECT_THAT(transcript, HasSubstr("no row \"0.x\""));
    EXPECT_EQ(signIn->list->answers, (std::vector<std::pair<int, int>>{{552, 0}, {552, 1}}));
}

TEST_F(ConsoleShellTest, AFieldIsTypedIntoByItsLabel) {
    auto contact = std::make_shared<ContactScreen>();
    window->setRootViewController(std::make_shared<NavigationController>(contact));
    const std::string transcript = run(
        "show\n"
        "type 姓名 张三\n"
        "type 电话 13800138000\n");
    // Only a secure field's text is echoed as dots.
    EXPECT_THAT(transcript, HasSubstr("> type 姓名 张三\n"));
    EXPECT_THAT(transcript, HasSubstr("> type 电话 13800138000\n"));
    // The field without a placeholder shows the name it is typed by.
    EXPECT_THAT(transcript, HasSubstr("label: 姓名：\nfield:  (label 姓名：)\n"));
    EXPECT_THAT(transcript, HasSubstr("field:  (placeholder 请输入电话号码)\n"));
    EXPECT_EQ(contact->fields[0]->text(), "张三");
    EXPECT_EQ(contact->fields[1]->text(), "13800138000");
    run("type 姓名： 李四\n");
    EXPECT_EQ(contact->fields[0]->text(), "李四");
}

TEST_F(ConsoleShellTest, ASegmentIsTappedByItsTitle) {
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"普通地图", "卫星图"}, Rect{70, 400, 180, 30});
    segments->setSelectedSegmentIndex(0);
    std::vector<int> chosen;
    segments->addTarget(ControlEvent::ValueChanged,
                        [&chosen, &segments](Control&) { chosen.push_back(segments->selectedSegmentIndex()); });
    signIn->view()->addSubview(segments);
    const std::string transcript = run("tap 卫星图\ntap 普通地图\n");
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_THAT(transcript, Not(HasSubstr("cannot be tapped")));
}

TEST_F(ConsoleShellTest, SnapWritesThePictureOfTheScreenAtTheScreensScale) {
    const support::TempFolder scratch;
    const auto file = scratch / "snap.png";
    const Screen original = screen();
    Screen tripled = original;
    tripled.scale = 3;
    installScreen(tripled);
    const std::string transcript = run("snap " + file.string() + "\nsnap /nonexistent/folder/x.png\nsnap\n");
    installScreen(original);

    const auto picture = Image::fromFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 960);
    EXPECT_EQ(picture->pixelHeight(), 1704);
    EXPECT_THAT(transcript, HasSubstr("> snap " + file.string() + "\n" + file.string() + ": 960 x 1704 pixels\n"));
    EXPECT_THAT(transcript, HasSubstr("cannot write \"/nonexistent/folder/x.png\""));
    EXPECT_THAT(transcript, HasSubstr("snap takes a file name"));
}

// A picture goes only where nothing or a regular file stands: a pipe, a device, a folder or a link
// at the path stays as it was.
TEST_F(ConsoleShellTest, SnapReplacesNothingButARegularFile) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "target.png") << "kept";
    std::ofstream(folder / "old.png") << "replaced";
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink(folder / "target.png", folder / "link.png");
    fs::create_symlink(folder / "nowhere.png", folder / "dangling.png");
    std::vector<std::string> refused = {"fifo", "folder", "link.png", "dangling.png"};
    // A device node of our own (the null device's numbers), where the system lets us make one.
    if (::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) refused.emplace_back("null");
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        const fs::path path = folder / name;
        const auto typeBefore = fs::symlink_status(path).type();
        std::string command = "snap ";
        command.append(path.string()).append("\n");
        std::string refusal = path.string();
        refusal.append("\": not a regular file; snap writes only over a regular file\n");
        EXPECT_THAT(run(command), HasSubstr(refusal));
        EXPECT_EQ(fs::symlink_status(path).type(), typeBefore);
    }
    EXPECT_FALSE(fs::exists(folder / "nowhere.png"));
    std::stringstream target;
    target << std::ifstream(folder / "target.png").rdbuf();
    EXPECT_EQ(target.str(), "kept");
    EXPECT_THAT(run("snap " + (folder / "old.png").string() + "\n"), HasSubstr("old.png: 640 x 1136 pixels\n"));
    EXPECT_TRUE(Image::fromFile(folder / "old.png"));
}

// A picture is written as cp writes a file: a new one gets the mode the umask leaves, one there
// keeps its mode and owner, one whose mode does not let the user write it stays as it was (root is
// held to the mode too), a name as long as the system allows is taken and a longer one is refused
// as such, a failed write says why, and no file of the writing is left beside them. One of another
// writing (a program killed, or one writing there now) is left alone.
TEST_F(ConsoleShellTest, SnapWritesAFileAsCpDoes) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    const auto modeOf = [](const fs::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    const fs::path readOnly = folder / "read-only.png";
    const fs::path ownerOnly = folder / "owner-only.png";
    const fs::path fresh = folder / "new.png";
    const fs::path longest = folder / (std::string(NAME_MAX - 4, 'a') + ".png");
    const fs::path tooLong = folder / (std::string(NAME_MAX - 3, 'a') + ".png");
    const fs::path othersOwn = folder / "others-own.png";
    std::ofstream(readOnly) << "kept";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    std::ofstream(ownerOnly) << "replaced";
    ASSERT_EQ(::chmod(ownerOnly.c_str(), 0600), 0);
    // Another user's file that others may write, where the system lets us give one away.
    std::ofstream(othersOwn) << "replaced";
    const bool givenAway = ::chown(othersOwn.c_str(), 4321, 4321) == 0 && ::chmod(othersOwn.c_str(), 0666) == 0;
    std::ofstream(folder / ".writing-0badf00d") << "another writing";

    const mode_t umaskBefore = ::umask(027);
    const std::string transcript = run("snap " + readOnly.string() + "\nsnap " + ownerOnly.string() + "\nsnap " +
                                       fresh.string() + "\nsnap " + longest.string() + "\nsnap " + tooLong.string() +
                                       "\nsnap " + othersOwn.string() + "\n");
    ::umask(umaskBefore);

    EXPECT_THAT(transcript, HasSubstr("cannot write \"" + readOnly.string() + "\" (Permission denied)\n"));
    std::stringstream kept;
    kept << std::ifstream(readOnly).rdbuf();
    EXPECT_TRUE(kept.str() == "kept") << "the read-only file was replaced";
    EXPECT_EQ(modeOf(readOnly), 0444u);
    EXPECT_TRUE(Image::fromFile(ownerOnly));
    EXPECT_EQ(modeOf(ownerOnly), 0600u);
    EXPECT_TRUE(Image::fromFile(fresh));
    EXPECT_EQ(modeOf(fresh), 0640u);
    EXPECT_THAT(transcript, HasSubstr(longest.string() + ": 640 x 1136 pixels\n"));
    EXPECT_TRUE(Image::fromFile(longest));
    EXPECT_THAT(transcript, HasSubstr("\"" + tooLong.string() + "\": name too long\n"));
    if (givenAway) {
        struct stat status {};
        ASSERT_EQ(::stat(othersOwn.c_str(), &status), 0);
        EXPECT_TRUE(Image::fromFile(othersOwn));
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4321u);
        EXPECT_EQ(status.st_mode & 07777, 0666u);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".writing-0badf00d", longest.filename().string(), "new.png",
                                              "others-own.png", "owner-only.png", "read-only.png"}));
    EXPECT_THAT(run("snap /nonexistent/folder/x.png\n"),
                HasSubstr("cannot write \"/nonexistent/folder/x.png\" (No such file or directory)\n"));
}

// With no camera open or no photo picker open, the shell says so and leaves the file alone. To an
// open one, a picture file that is missing, no file, endless, a pipe with no writer, too large or
// no PNG is refused with its reason before anything is read from it, and the shell goes on.
TEST_F(ConsoleShellTest, APictureFileThatCannotBeAPictureIsRefusedWithItsReason) {
    namespace fs = std::filesystem;
    const support::TempFolder scratch;
    const auto& folder = scratch.path();
    EXPECT_THAT(run("camera " + folder.string() + "\nphoto " + folder.string() + "\n"),
                HasSubstr("camera " + folder.string() + "\nno camera is open\n> photo " + folder.string() +
                          "\nno photo picker is open\n"));

    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::ofstream(folder / "huge.png").close();
    fs::resize_file(folder / "huge.png", 65 * 1024 * 1024);  // sparse: no disk is written
    std::ofstream(folder / "text.png") << "not a picture";
    auto camera = std::make_shared<platform::kits::CameraStandin>();
    platform::kits::installCamera(camera);
    camera->startRunning({{platform::kits::CodeType::QR}, {0, 0, 1, 1}, {320, 568}, {}});
    signIn->presentViewController(std::make_shared<platform::kits::ImagePickerController>(), false);
    loop->runUntilIdle();
    struct Case {
        std::string file;
        std::string says;
    };
    const Case cases[] = {
        {"/nonexistent/x.png", "\"/nonexistent/x.png\": no such file"},
        {folder.string(), ": not a regular file"},
        {"/dev/zero", "\"/dev/zero\": not a regular file"},
        {(folder / "fifo").string(), ": not a regular file"},
        {(folder / "huge.png").string(), ": too large (more than 64 MB)"},
        {(folder / "text.png").string(), ": no PNG picture"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"camera", "photo"}) {
            SCOPED_TRACE(std::string(command) + " " + c.file);
            EXPECT_THAT(run(std::string(command) + " " + c.file + "\nwait 0\n"),
                        HasSubstr(c.says + "\n> wait 0\n(nothing changed)\n"));
        }
    }
    platform::kits::installCamera(nullptr);
}

}  // namespace
}  // namespace tracker::shell
