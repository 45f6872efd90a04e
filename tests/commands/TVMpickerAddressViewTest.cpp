/*
 * Tests the region picker, a three-column province, city and district picker that is the input
 * view of a hidden text field, with a bar carrying 完成 and 取消. The fixture writes a small plist
 * into a temporary folder and installs an image store on that folder, so the picker reads this
 * list. The handler lambdas record the triple handed back on 完成 and count cancels. The tests cover
 * the opening layout, what row picks hand back, how the columns refill on a province change,
 * cancelling and reopening the shared instance, a released screen, and lists that cannot be read.
 * The last test reads Address.plist through the shared store, with no fixture.
 */
#include "commands/TVMpickerAddressView.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

#include "platform/ui/ImageStore.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/TempFolder.h"

namespace tracker {
namespace {

using Choice = std::tuple<std::string, std::string, std::string>;

// 北京 and 澳门 with one city each, 河北 with three (廊坊 holds a district of its own name); 天津
// has no entry.
constexpr const char* kProvinceList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>北京</key><array><dict><key>北京</key><array><string>朝阳</string><string>海淀</string></array></dict></array>
  <key>河北</key><array><dict>
    <key>石家庄</key><array><string>长安</string></array>
    <key>唐山</key><array><string>路南</string><string>路北</string></array>
    <key>廊坊</key><array><string>廊坊</string><string>固安</string></array>
  </dict></array>
  <key>澳门</key><array><dict><key>澳门</key><array><string>花地玛堂区</string></array></dict></array>
</dict></plist>)";

// Row indexes in the 34-row province column. Only some of those provinces have an entry in the
// test list, and kTianjin has none.
constexpr int kBeijing = 0, kTianjin = 1, kHebei = 4, kMacau = 32;

class RegionPickerTest : public support::KeyWindowFixture {
protected:
    // The list is written and the store installed before any test opens a picker, so the picker
    // finds this list.
    RegionPickerTest() {
        std::ofstream(folder / "Address.plist") << kProvinceList;
        platform::ui::ImageStore::install(std::make_shared<platform::ui::ImageStore>(folder));
        window->setRootViewController(screen);
    }
    // Resigning the first responder takes the picker keyboard down, so the next test's window
    // starts without it.
    ~RegionPickerTest() override {
        if (auto field = platform::ui::firstResponder()) field->resignFirstResponder();
        platform::ui::ImageStore::install(nullptr);
    }

    // The same shared instance comes back on each call. The done handler also checks that the
    // screen passed back is the one the picker was opened from.
    std::shared_ptr<TVMpickerAddressView> open() {
        return TVMpickerAddressView::shareInstancePickerAddressByctrl(
            screen,
            [this](const std::shared_ptr<platform::ui::ViewController>& from, const std::string& province,
                   const std::string& city, const std::string& district) {
                EXPECT_EQ(from, screen);
                chosen = Choice{province, city, district};
            },
            [this] { ++cancels; });
    }
    // Reads every row title of one column. A row without a title shows as "?", so it fails any
    // comparison with real names.
    std::vector<std::string> column(const TVMpickerAddressView& picker, int component) {
        std::vector<std::string> texts;
        for (int row = 0; row < picker.pickerView()->numberOfRowsInComponent(component); ++row) {
            texts.push_back(picker.pickerView()->titleForRow(row, component).value_or("?"));
        }
        return texts;
    }

    // scratch is declared before folder because members initialise in declaration order, and
    // folder refers to scratch.path().
    const support::TempFolder scratch;
    const std::filesystem::path& folder = scratch.path();
    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
    platform::ui::UiDriver ui;
    std::optional<Choice> chosen;
    int cancels = 0;
};

TEST_F(RegionPickerTest, OpensAt北京AsTheKeyboardOfAHiddenFieldWithItsBar) {
    auto picker = open();
    EXPECT_EQ(picker->superview(), screen->view().get());
    ASSERT_TRUE(picker->textfield()->isFirstResponder());
    EXPECT_TRUE(picker->textfield()->isHidden());
    EXPECT_EQ(picker->pickerView()->window(), window.get());
    const auto bar = picker->textfield()->inputAccessoryView();
    // The bar's bottom edge meets the picker's top edge.
    EXPECT_EQ(bar->frame().y + bar->frame().height, picker->pickerView()->frame().y);
    EXPECT_EQ(bar->frame().height, 38);

    EXPECT_EQ(column(*picker, 0).size(), 34u);
    EXPECT_EQ(column(*picker, 1), (std::vector<std::string>{"北京"}));
    // The district column starts with a blank row, so no district is chosen until a later row is
    // picked.
    EXPECT_EQ(column(*picker, 2), (std::vector<std::string>{"", "朝阳", "海淀"}));
    // The city column is 10 wider than the province column.
    EXPECT_EQ(picker->pickerViewWidthForComponent(*picker->pickerView(), 0) + 10,
              picker->pickerViewWidthForComponent(*picker->pickerView(), 1));

    ASSERT_TRUE(ui.tapText("完成"));
    // With nothing picked, 完成 hands back row 0 of each column: 北京, 北京 and the blank district.
    EXPECT_EQ(chosen, (Choice{"北京", "北京", ""}));
    EXPECT_FALSE(picker->textfield()->isFirstResponder());
    EXPECT_EQ(picker->pickerView()->superview(), nullptr);
    EXPECT_EQ(bar->superview(), nullptr);
}

TEST_F(RegionPickerTest, DoneHandsBackTheChosenLevels) {
    struct Case {
        std::vector<std::pair<int, int>> picks;  // (row, column) in order
        Choice expected;
    };
    // Example: the second case picks 河北 in column 0, 廊坊 at city row 2, then 固安 at district row 2,
    // because row 0 of the district column is blank.
    const std::vector<Case> cases = {
        {{{1, 2}}, {"北京", "北京", "朝阳"}},
        {{{kHebei, 0}, {2, 1}, {2, 2}}, {"河北", "廊坊", "固安"}},
        // A district named as its city is no district.
        {{{kHebei, 0}, {2, 1}, {1, 2}}, {"河北", "廊坊", ""}},
        // Choosing a city puts the district back on the blank row.
        {{{kHebei, 0}, {1, 2}, {1, 1}}, {"河北", "唐山", ""}},
        {{{kMacau, 0}, {1, 2}}, {"澳门", "", ""}},
        {{{kTianjin, 0}}, {"天津", "", ""}},
        // Back to a province of one city from the third city of another.
        {{{kHebei, 0}, {2, 1}, {kBeijing, 0}, {2, 2}}, {"北京", "北京", "海淀"}},
    };
    for (const auto& c : cases) {
        // Each case opens the picker again and clears chosen afterwards, so every case reads only
        // its own 完成.
        auto picker = open();
        for (auto [row, component] : c.picks) ASSERT_TRUE(ui.pickRow(picker->pickerView(), row, component));
        ASSERT_TRUE(ui.tapText("完成"));
        EXPECT_EQ(chosen, c.expected) << std::get<0>(c.expected) << std::get<1>(c.expected);
        chosen.reset();
    }
}

TEST_F(RegionPickerTest, AProvinceChangeListsTheDistrictsOfTheCityItsColumnShows) {
    auto picker = open();
    ui.pickRow(picker->pickerView(), kHebei, 0);
    ui.pickRow(picker->pickerView(), 1, 1);
    // 天津 has no entry, so both lower columns empty out.
    ui.pickRow(picker->pickerView(), kTianjin, 0);
    EXPECT_TRUE(column(*picker, 1).empty());
    EXPECT_TRUE(column(*picker, 2).empty());
    ui.pickRow(picker->pickerView(), kHebei, 0);
    // Back on 河北 the city column shows row 0, 石家庄, so its districts are listed after the blank
    // row.
    EXPECT_EQ(column(*picker, 2), (std::vector<std::string>{"", "长安"}));
    ui.pickRow(picker->pickerView(), 2, 1);
    ui.pickRow(picker->pickerView(), kBeijing, 0);
    // 北京 has a single city, so the city selection comes back to row 0 and not row 2.
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(1), 0);
    EXPECT_EQ(column(*picker, 2), (std::vector<std::string>{"", "朝阳", "海淀"}));
}

TEST_F(RegionPickerTest, CancelHandsBackNothingAndAReopeningStartsOver) {
    auto picker = open();
    ui.pickRow(picker->pickerView(), kHebei, 0);
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(picker->pickerView()->superview(), nullptr);

    // A reopening returns the same instance, with its selection back on 北京.
    EXPECT_EQ(open(), picker);
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), kBeijing);
    EXPECT_EQ(column(*picker, 1), (std::vector<std::string>{"北京"}));
    ASSERT_TRUE(ui.tapText("完成"));
    EXPECT_EQ(chosen, (Choice{"北京", "北京", ""}));
    EXPECT_EQ(cancels, 1);

    // Another field taking the keyboard closes the picker as 取消 does.
    chosen.reset();
    picker = open();
    auto other = std::make_shared<platform::ui::TextField>();
    screen->view()->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(picker->pickerView()->superview(), nullptr);
    // The picker has already gone through the cancel path, so this dismiss hands nothing back.
    picker->dismiss();
    EXPECT_FALSE(chosen);
}

// Once the screen is released, dismissing the picker calls neither handler, and the hidden field
// still gives up the keyboard.
TEST_F(RegionPickerTest, NoHandlerRunsOnceTheScreenIsGone) {
    auto picker = open();
    screen->view()->removeFromSuperview();
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    screen.reset();
    picker->dismiss();
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(picker->textfield()->isFirstResponder());
}

// A list that is missing, or that is no regular file of a list's size (a FIFO is not waited on),
// leaves every province without cities.
TEST_F(RegionPickerTest, AProvinceListThatCannotBeReadLeavesEveryProvinceWithoutCities) {
    namespace fs = std::filesystem;
    const auto list = folder / "Address.plist";
    // Each case makes the list path in a different way that the picker must give up reading.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"missing", [] {}},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", list); }},
        {"larger than any list", [&] { std::ofstream(list) << std::string(3 * 1024 * 1024, ' ') << kProvinceList; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old path is removed first, because mkfifo and create_symlink fail on a path that
        // already exists.
        fs::remove(list);
        c.make();
        chosen.reset();
        auto picker = open();
        EXPECT_TRUE(column(*picker, 1).empty());
        EXPECT_TRUE(column(*picker, 2).empty());
        ASSERT_TRUE(ui.tapText("完成"));
        // The province column still lists provinces, so 北京 is handed back on row 0 with nothing
        // under it.
        EXPECT_EQ(chosen, (Choice{"北京", "", ""}));
    }
}

TEST(ProvinceListResource, HoldsEveryProvinceOfThePicker) {
    // Reads with a 2 MiB cap.
    const auto bytes = platform::ui::ImageStore::shared().resources().read("Address.plist", 2 * 1024 * 1024);
    ASSERT_TRUE(bytes);
    const auto list = platform::xml::PlistValue::parse(*bytes);
    ASSERT_TRUE(list);
    // Every province the picker lists must have an entry whose first dictionary holds at least one
    // city.
    for (const auto& province : TVMpickerAddressView::provinces()) {
        const auto* entry = list->find(province);
        ASSERT_TRUE(entry && !entry->items().empty()) << province;
        EXPECT_FALSE(entry->items().front().entries().empty()) << province;
    }
    const auto* beijing = list->find("北京")->items().front().find("北京");
    ASSERT_TRUE(beijing);
    EXPECT_EQ(beijing->items().at(2).text(), "朝阳区");
}

}  // namespace
}  // namespace tracker
