/*
 * Builds the replay chooser's content: a 240 by 265 white view with a centred title, a thin rule,
 * and one row per entry of a four-entry table. Each row is a bordered card holding an icon, a gray
 * title and a clear button over the card. The button passes its tag to the caller's callback.
 * titleForTag turns that tag back into the row's title through the same table. Table order, row
 * position and tag therefore have to stay in step.
 */
#include "tracking/PlaybackChooser.h"

#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Rect;

// One chooser row: the icon file name and the title shown beside it.
struct Row {
    const char* image;
    const char* title;
};

// Index n belongs to the row tagged kFirstRowTag + n, so 101 to 104 cover exactly these four
// entries; adding a row also needs kLastRowTag raised.
constexpr std::array<Row, 4> kRows{{{"todayImg.png", "今日回放"},
                                    {"yesterdayImg.png", "昨天回放"},
                                    {"thedaybeforeImg.png", "前天回放"},
                                    {"cystomImg.png", "自定义回放"}}};

}  // namespace

// Tags outside 101..104 give no title. For example, 103 maps to index 2, the day-before row, while
// 100 or 105 give nullopt.
std::optional<std::string> PlaybackChooser::titleForTag(int tag) {
    if (tag < kFirstRowTag || tag > kLastRowTag) return std::nullopt;
    return kRows[static_cast<std::size_t>(tag - kFirstRowTag)].title;
}

std::shared_ptr<platform::ui::View> PlaybackChooser::customPlaybackDialog(std::function<void(int tag)> rowPressed) {
    auto content = std::make_shared<platform::ui::View>(Rect{0, 0, 240, 265});
    content->setBackgroundColor(Color::white());
    auto title = std::make_shared<platform::ui::Label>(Rect{0, 0, 240, 44}, "回放时间");
    title->setTextAlignment(platform::ui::TextAlignment::Center);
    title->setTextColor(Color::black());
    title->setBackgroundColor(Color::white());
    title->setFont(platform::ui::Font::system(22));
    content->addSubview(title);
    auto rule = std::make_shared<platform::ui::View>(Rect{0, 45, 240, 0.75});
    rule->setBackgroundColor(Color::rgb255(244, 244, 244));
    content->addSubview(rule);

    for (std::size_t n = 0; n < kRows.size(); ++n) {
        // Rows start 60 points down, below the title and rule, and are 50 apart: the fourth row (n
        // = 3) starts at 210 and its 40-point box ends at 250, inside the 265-high content.
        const double top = 60 + 50.0 * static_cast<double>(n);
        auto box = std::make_shared<platform::ui::View>(Rect{20, top, 200, 40});
        box->setBackgroundColor(Color::white(0.8));
        box->setCornerRadius(5);
        content->addSubview(box);
        // The white face is inset 0.7 points over a translucent white box, so the box shows only
        // as a thin rounded border.
        auto face = std::make_shared<platform::ui::View>(Rect{20.7, top + 0.7, 198.6, 38.6});
        face->setBackgroundColor(Color::white());
        face->setCornerRadius(5);
        content->addSubview(face);

        // Only the first row's icon sits at y 5; the others sit at y 7.
        face->addSubview(std::make_shared<platform::ui::ImageView>(Rect{20, n == 0 ? 5.0 : 7.0, 25, 25}, kRows[n].image));
        const bool last = n + 1 == kRows.size();
        // The last row's title, the longest of the four, gets 90 points of width instead of 80.
        auto text = std::make_shared<platform::ui::Label>(Rect{75, 10, last ? 90.0 : 80.0, 20}, kRows[n].title);
        text->setTextColor(Color::gray());
        text->setFont(platform::ui::Font::system(18));
        text->setBackgroundColor(Color::clear());
        face->addSubview(text);
        auto button = std::make_shared<platform::ui::Button>(Rect{0, 0, 238, 44});
        button->setBackgroundColor(Color::clear());
        button->setTag(kFirstRowTag + static_cast<int>(n));
        // The lambda keeps its own copy of rowPressed, so the callback lives as long as the button
        // does.
        button->addTarget(platform::ui::ControlEvent::TouchUpInside,
                          [rowPressed](platform::ui::Control& sender) { rowPressed(sender.tag()); });
        face->addSubview(button);
    }
    return content;
}

}  // namespace tracker
