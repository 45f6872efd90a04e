#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ShellScriptFixture.h"

namespace tracker::shell {

namespace {

using namespace platform::ui;
using ::testing::HasSubstr;
using ::testing::Not;

// A device list laid out as the phone's: below the navigation bar a table of eight rows 70 points
// high whose last 46 points lie under a bottom bar of three buttons. The first row holds a
// password field, the second a button known by its tag. The bar may be made taller, and the rows
// may have names of their own in place of 车0 to 车7.
class ListUnderBarScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit ListUnderBarScreen(double barHeight = 50, std::vector<std::string> names = {})
        : barHeight_(barHeight), names_(std::move(names)) {}

    void viewDidLoad() override {
        setTitle("设备列表");
        const double width = 320;
        const double height = 568;
        auto table = std::make_shared<TableView>(Rect{0, 64, width, height - 132});
        table->setRowHeight(70);
        table->setDataSource(std::static_pointer_cast<ListUnderBarScreen>(shared_from_this()));
        table->setDelegate(std::static_pointer_cast<ListUnderBarScreen>(shared_from_this()));
        view()->addSubview(table);
        auto bar = std::make_shared<View>(Rect{0, height - 64 - barHeight_, width, barHeight_});
        bar->setBackgroundColor(Color::white());
        const char* images[] = {"monitor.png", "addTerminal.png", "about.png"};
        for (int tag : {3, 4, 5}) {
            auto button = std::make_shared<Button>(Rect{width / 3 * (tag - 3), 0, width / 3, barHeight_});
            button->setImage(images[tag - 3]);
            button->setTag(tag);
            button->addTarget(ControlEvent::TouchUpInside, [this, tag](Control&) { barPresses.push_back(tag); });
            bar->addSubview(button);
        }
        view()->addSubview(bar);
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 8; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Car");
        const auto row = static_cast<std::size_t>(ip.row);
        cell->textLabel()->setText(row < names_.size() ? names_[row] : "车" + std::to_string(ip.row));
        if (ip.row == 0) {
            auto password = std::make_shared<TextField>(Rect{150, 20, 150, 30});
            password->setPlaceholder("由5~20个字母、数字组成");
            password->setSecureTextEntry(true);
            cell->contentView()->addSubview(password);
        } else if (ip.row == 1) {
            auto restart = std::make_shared<Button>(Rect{260, 19, 52, 32});
            restart->setImage("423Test2.png");
            restart->setTag(1000);
            cell->contentView()->addSubview(restart);
        }
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override { chosen.push_back(ip.row); }

    std::vector<int> chosen;
    std::vector<int> barPresses;

private:
    double barHeight_;
    std::vector<std::string> names_;
};

class ConsoleShellRowsTest : public ShellScriptFixture {
protected:
    void open(std::shared_ptr<ListUnderBarScreen> screen) {
        list = std::move(screen);
        window->setRootViewController(std::make_shared<NavigationController>(list));
    }

    std::shared_ptr<ListUnderBarScreen> list;
};

// show marks the row the bar hides wholly and the one it hides in part, and prints what a row
// holds by the handle a script uses: a password field by its placeholder, a button by its tag.
TEST_F(ConsoleShellRowsTest, ShowMarksTheRowsUnderTheBarAndPrintsWhatRowsHold) {
    open(std::make_shared<ListUnderBarScreen>());
    const std::string screen = run("show\n");
    EXPECT_THAT(screen, HasSubstr("  row 0.0: 车0 | 由5~20个字母、数字组成\n"));
    EXPECT_THAT(screen, HasSubstr("  row 0.1: 车1 | <image 423Test2.png> #1000\n"));
    EXPECT_THAT(screen, HasSubstr("  row 0.4: 车4\n"));
    EXPECT_THAT(screen, HasSubstr("  row 0.5: 车5 [partly covered]\n"));
    EXPECT_THAT(screen, HasSubstr("  row 0.6: 车6 [covered]\n"));
}

// A password typed over another of its length in a row's field changes the row's line, though
// its dots read the same.
TEST_F(ConsoleShellRowsTest, APasswordTypedOverAnotherOfItsLengthChangesItsRow) {
    open(std::make_shared<ListUnderBarScreen>());
    const std::string transcript = run("type 由5~20个字母、数字组成 abcde\ntype 由5~20个字母、数字组成 vwxyz\n");
    EXPECT_THAT(transcript, HasSubstr("> type 由5~20个字母、数字组成 •••••\n~ row 0.0: 车0 | •••••\n> type 由5~20个字母、数字组成 "
                                      "•••••\n~ row 0.0: 车0 | •••••\n"));
    EXPECT_THAT(transcript, Not(HasSubstr("vwxyz")));
}

// row TEXT takes a row with a text that is TEXT before one whose text only holds it, and one that
// holds it when none is it; of several alike it takes the first and names them all.
TEST_F(ConsoleShellRowsTest, RowTextTakesARowWhoseTextIsItElseOneThatHoldsIt) {
    struct Case {
        std::string text;
        int row;
        std::string note;
    };
    const Case cases[] = {
        {"ET100", 3, ""},
        {"雅迪", 7, ""},
        {"ET10", 2, "2 rows show \"ET10\" (row 0.2, row 0.3): took the first, row 0.2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        open(std::make_shared<ListUnderBarScreen>(
            50, std::vector<std::string>{"车0", "车1", "ET1000", "ET100", "车4", "车5", "车6", "雅迪电动车"}));
        const std::string transcript = run("row " + c.text + "\n");
        EXPECT_EQ(list->chosen, std::vector<int>{c.row}) << transcript;
        EXPECT_EQ(list->barPresses, std::vector<int>{}) << transcript;
        EXPECT_THAT(transcript, HasSubstr("> row " + c.text + "\n" + c.note));
    }
}

// A row under the bar, by position or by text, in view or not, is scrolled as far up as the
// table lets it and tapped where the bar does not lie: the bar's buttons get nothing.
TEST_F(ConsoleShellRowsTest, ARowUnderTheBarIsLiftedAndTappedClearOfIt) {
    struct Case {
        std::string command;
        int row;
    };
    const Case cases[] = {{"row 0.7", 7}, {"row 0 6", 6}, {"row 车7", 7}, {"row 车6", 6}, {"tap 车6", 6}, {"tap 车5", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        open(std::make_shared<ListUnderBarScreen>());
        const std::string transcript = run(c.command + "\nshow\n");
        EXPECT_EQ(list->chosen, std::vector<int>{c.row}) << transcript;
        EXPECT_EQ(list->barPresses, std::vector<int>{}) << transcript;
        // The last row goes no further up than the table's end: the bar still lies over part of it.
        EXPECT_THAT(transcript, HasSubstr("  row 0." + std::to_string(c.row) + ": 车" + std::to_string(c.row) +
                                          (c.row == 7 ? " [selected] [partly covered]\n" : " [selected]\n")));
    }
}

// When the bar covers the last row wherever the table can bring it, the shell says so and
// nothing is touched.
TEST_F(ConsoleShellRowsTest, ARowTheBarCoversWhereverItGoesIsRefused) {
    open(std::make_shared<ListUnderBarScreen>(140));
    const std::string transcript = run("row 0.7\n");
    EXPECT_THAT(transcript, HasSubstr("\"row 0.7\" cannot be tapped now: wherever it shows, a finger lands on "
                                      "button: <image addTerminal.png> #4\n"))
        << transcript;
    EXPECT_EQ(list->chosen, std::vector<int>{});
    EXPECT_EQ(list->barPresses, std::vector<int>{});
}

}  // namespace
}  // namespace tracker::shell
