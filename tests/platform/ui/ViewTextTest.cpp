/*
 * Sets one long UTF-8 name through every text setter and constructor of the UI views, then checks
 * that each stored text is a prefix of the name, no longer than kViewTextBytes, short of it by
 * less than one character, and cut only between characters.
 */
#include "platform/ui/ViewText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
namespace {

// A name from the service of a megabyte: each view keeps the whole characters of its head that
// fit, never all of it.
TEST(ViewTextTest, EveryViewKeepsTheHeadOfALongTextInWholeCharacters) {
    // After the one-byte x, the name repeats a piece of five three-byte characters (15 bytes)
    // until it reaches 1 MiB. Its length is therefore 1 + 15k, and any cut between characters
    // leaves a length of 1 modulo 3.
    std::string name = "x";
    while (name.size() < (1u << 20)) name += "雅迪电动车";
    const Label made({}, name);
    Label label;
    label.setText(name);
    TextField field;
    field.setText(name);
    field.setPlaceholder(name);
    Button button;
    button.setTitle(name);
    ViewController screen;
    screen.setTitle(name);
    const auto alert = AlertView::create(name, name, {}, "取消", {});
    const Hud hud(name);
    const auto sheet = ActionSheet::create(name, {}, "取消", {}, {name});
    BarButtonItem item(name, BarButtonItem::Style::Plain, {});
    SegmentedControl segments({name, "b"});
    segments.setTitle(name, 1);
    PickerView picker;
    picker.setColumns({{name}});
    // The navigation item is never given the name directly, so its entry passes only if the
    // screen's title reaches it. Segment 0 gets its title from the constructor and segment 1 from
    // setTitle.
    const std::vector<std::pair<const char*, std::string>> kept = {
        {"label made", made.text()},
        {"label", label.text()},
        {"field", field.text()},
        {"placeholder", field.placeholder().value_or("")},
        {"button", button.title(ControlState::Normal).value_or("")},
        {"screen", screen.title().value_or("")},
        {"navigation item", screen.navigationItem().title().value_or("")},
        {"alert title", alert->title().value_or("")},
        {"alert message", alert->message().value_or("")},
        {"hud", hud.labelText().value_or("")},
        {"sheet title", sheet->title().value_or("")},
        {"sheet button", sheet->buttonTitleAtIndex(0).value_or("")},
        {"bar button", item.title()},
        {"segment made", segments.titleForSegmentAtIndex(0).value_or("")},
        {"segment", segments.titleForSegmentAtIndex(1).value_or("")},
        {"picker row", picker.titleForRow(0, 0).value_or("")}};
    for (const auto& [view, text] : kept) {
        EXPECT_LE(text.size(), kViewTextBytes) << view;
        // A character is three bytes, so a cut that keeps whole characters drops at most two bytes
        // below the limit.
        EXPECT_GT(text.size(), kViewTextBytes - 3) << view;
        EXPECT_TRUE(name.starts_with(text)) << view;
        EXPECT_EQ(text.size() % 3, 1u) << view << ": a character is cut in two";
    }
}

}  // namespace
}  // namespace platform::ui
