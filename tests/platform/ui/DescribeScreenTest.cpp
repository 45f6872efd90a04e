/*
 * Builds a real screen stack, a navigation controller with a pushed login controller inside a key
 * window, and checks describeScreen's text dump and UiDriver's list of visible texts.
 * describeScreen writes the navigation lines first, then one line per visible view in subview
 * order. It skips hidden views and masks secure text. It writes images as <image name>, tags as
 * #n, and table rows as section.row with a selection marker.
 */
#include "platform/ui/DescribeScreen.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiDriver.h"

namespace platform::ui {
namespace {

class Cars : public TableViewDataSource {
public:
    // Every section has two rows, and rows 0 and 1 get a different image, text and detail.
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "car");
        cell->imageView()->setImage(ip.row == 0 ? "1h.png" : "2d.png");
        cell->textLabel()->setText(ip.row == 0 ? "粤B12345" : "粤B67890");
        cell->detailTextLabel()->setText(ip.row == 0 ? "行驶" : "离线");
        return cell;
    }
};

TEST(DescribeScreenTest, ListsTheVisibleScreenLineByLine) {
    auto list = std::make_shared<ViewController>();
    list->setTitle("设备列表");
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("登录");
    screen->navigationItem().setRightBarButtonItems(
        {std::make_shared<BarButtonItem>("确定", BarButtonItem::Style::Done, nullptr),
         std::make_shared<BarButtonItem>("全选", BarButtonItem::Style::Done, nullptr)});
    auto nav = std::make_shared<NavigationController>(list);
    // Pushing a second controller makes the first controller's title appear as the back label.
    nav->pushViewController(screen, false);
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 568});
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    auto root = screen->view();
    root->addSubview(std::make_shared<ImageView>(Rect{}, "i5LogTest.png"));
    root->addSubview(std::make_shared<Label>(Rect{}, "账号"));
    auto hidden = std::make_shared<Label>(Rect{}, "看不见");
    // The hidden label appears in neither output.
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto password = std::make_shared<TextField>();
    password->setSecureTextEntry(true);
    // The secure text has four characters and is masked as four bullets in both outputs.
    password->setText("密码12");
    password->setPlaceholder("请输入密码");
    root->addSubview(password);
    auto login = std::make_shared<Button>();
    login->setImage("登录45.png");
    login->setTag(1);
    root->addSubview(login);
    root->addSubview(std::make_shared<Switch>());
    auto cars = std::make_shared<Cars>();
    auto table = std::make_shared<TableView>(Rect{0, 200, 320, 300});
    table->setTag(5);
    table->setDataSource(cars);
    root->addSubview(table);
    // IndexPath {0, 1} selects section 0, row 1, which the dump shows as "row 0.1 … [selected]".
    table->selectRowAtIndexPath({0, 1});

    EXPECT_EQ(describeScreen(window),
              "title: 登录\n"
              "nav back: 设备列表\n"
              "nav right: 确定\n"
              "nav right: 全选\n"
              "image: i5LogTest.png\n"
              "label: 账号\n"
              "field: •••• (placeholder 请输入密码)\n"
              "button: <image 登录45.png> #1\n"
              "switch: off\n"
              "table: #5\n"
              "  row 0.0: <image 1h.png> | 粤B12345 | 行驶\n"
              "  row 0.1: <image 2d.png> | 粤B67890 | 离线 [selected]\n");
    // UiDriver lists the content texts first, in subview order: label, masked field, then the
    // table cells. The screen title, back label and right bar items follow. The image, the switch
    // and the image-only button add no text.
    EXPECT_EQ(UiDriver(window).visibleTexts(),
              (std::vector<std::string>{"账号", "••••", "粤B12345", "行驶", "粤B67890", "离线", "登录", "设备列表", "确定",
                                        "全选"}));
    // Clears the key window so later tests do not see this one.
    Window::resetKey();
}

}  // namespace
}  // namespace platform::ui
