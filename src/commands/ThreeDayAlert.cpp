/*
 * Builds the long-standby schedule dialog and maps between button tags, label tags and the
 * interval texts sent to the device. The constructor fills two same-frame panels with six checkbox
 * buttons and labels each. setUp needs the view already owned by a shared_ptr, since it calls
 * shared_from_this. It wires the segment control, buttons and label taps to one shared callback,
 * then reads the device record to pick a segment and a button. segmentChange shows one panel;
 * choose and chosenTag keep and read a single selection across both sets.
 */
#include "commands/ThreeDayAlert.h"

#include <span>
#include <utility>

#include "commands/CommandDialogLayout.h"
#include "commands/CommandRows.h"
#include "platform/ui/GestureRecognizer.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// Indexed by a button's offset from its set's first tag. The minute set sends minutes, so its last
// entry 1440 is the 24 hours that kMinuteTexts shows.
constexpr std::array<const char*, ThreeDayAlert::kCount> kMinuteTimes = {"5", "10", "30", "60", "180", "1440"};
// Sent in hours; 72 and 168 are shown by kHourTexts as 3 and 7 days.
constexpr std::array<const char*, ThreeDayAlert::kCount> kHourTimes = {"1", "3", "12", "24", "72", "168"};
constexpr std::array<const char*, ThreeDayAlert::kCount> kMinuteTexts = {"5分钟", "10分钟", "30分钟",
                                                                         "1小时", "3小时",  "24小时"};
constexpr std::array<const char*, ThreeDayAlert::kCount> kHourTexts = {"1小时",  "3小时", "12小时",
                                                                       "24小时", "3天",   "7天"};
// Hour labels come before minute labels in tag order, the reverse of the buttons. Both
// buttonTagOfLabel and the labels_ indexing in the constructor depend on these two values.
constexpr int kFirstHourLabelTag = 70;
constexpr int kFirstMinuteLabelTag = 76;

// The first number of each pair is the interval number read from the device, the second the
// index of the button it chooses.
using Choices = std::span<const std::pair<int, int>>;
// For state 1 the device's number is minutes below an hour and hours above it, so 1, 3 and 24
// choose the minute buttons at indices 3 to 5.
constexpr std::array<std::pair<int, int>, 6> kAwakeChoices = {{{5, 0}, {10, 1}, {30, 2}, {1, 3}, {3, 4}, {24, 5}}};
constexpr std::array<std::pair<int, int>, 4> kHourChoices = {{{1, 0}, {3, 1}, {12, 2}, {24, 3}}};
// Only 7 and 3 days are listed, choosing the hour buttons at indices 5 and 4.
constexpr std::array<std::pair<int, int>, 2> kDayChoices = {{{7, 5}, {3, 4}}};

// Returns the index of the first pair whose number matches; an unlisted number gives nullopt, so
// nothing gets chosen.
std::optional<int> choiceOf(Choices choices, int number) {
    for (const auto& [interval, index] : choices) {
        if (interval == number) return index;
    }
    return std::nullopt;
}

}  // namespace

ThreeDayAlert::ThreeDayAlert() : View(Rect{0, 0, 240, 270}) {
    setBackgroundColor(platform::ui::Color::white());
    JinjiOrQianfu_ = std::make_shared<platform::ui::SegmentedControl>(std::vector<std::string>{"紧急模式", "潜伏模式"},
                                                                      Rect{20, 12, 200, 30});
    addSubview(JinjiOrQianfu_);
    view1_ = std::make_shared<platform::ui::View>(Rect{0, 50, 240, 220});
    view2_ = std::make_shared<platform::ui::View>(Rect{0, 50, 240, 220});
    // Rows start at y 5 and step 35 points; row 5 sits at y 180 and ends at 210, inside the
    // 220-tall panel.
    auto fill = [this](platform::ui::View& set, auto& buttons, int firstTag, int firstLabelTag, const auto& texts) {
        for (int k = 0; k < kCount; ++k) {
            const double top = 5 + 35.0 * k;
            auto button = std::make_shared<platform::ui::Button>(Rect{30, top, 30, 30});
            button->setImage(CommandDialogLayout::kCheckboxOff);
            button->setTag(firstTag + k);
            auto label = std::make_shared<platform::ui::Label>(Rect{70, top, 140, 30}, texts[static_cast<std::size_t>(k)]);
            label->setTag(firstLabelTag + k);
            set.addSubview(button);
            set.addSubview(label);
            buttons[static_cast<std::size_t>(k)] = button;
            // Subtracting 70 places hour labels (first tag 70) at slots 0 to 5 and minute labels
            // (first tag 76) at slots 6 to 11.
            labels_[static_cast<std::size_t>(firstLabelTag - kFirstHourLabelTag + k)] = label;
        }
    };
    // view1_ holds minutes and view2_ hours, matching segments 0 and 1 in segmentChange.
    fill(*view1_, time_, kFirstMinuteTag, kFirstMinuteLabelTag, kMinuteTexts);
    fill(*view2_, hour_, kFirstHourTag, kFirstHourLabelTag, kHourTexts);
    addSubview(view1_);
    addSubview(view2_);
}

// For example, tag 53 is minute index 2 and gives "30", tag 60 is hour index 3 and gives "24", and
// tag 63 lies outside both ranges and gives an empty string.
std::string ThreeDayAlert::standbyTime(int buttonTag) {
    if (isMinuteTag(buttonTag)) return kMinuteTimes[static_cast<std::size_t>(buttonTag - kFirstMinuteTag)];
    if (buttonTag >= kFirstHourTag && buttonTag < kFirstHourTag + kCount) {
        return kHourTimes[static_cast<std::size_t>(buttonTag - kFirstHourTag)];
    }
    return {};
}

// Tags below 76 are hour labels and are shifted down by 13 (label 72 gives button 59). Others are
// minute labels shifted down by 25 (label 78 gives button 53).
int ThreeDayAlert::buttonTagOfLabel(int labelTag) {
    return labelTag < kFirstMinuteLabelTag ? labelTag - (kFirstHourLabelTag - kFirstHourTag)
                                           : labelTag - (kFirstMinuteLabelTag - kFirstMinuteTag);
}

void ThreeDayAlert::setUp(const Car& car, int& threeWorkTime, std::string& time,
                          std::function<void(int buttonTag)> newWorkClick) {
    // Starts on the second segment; only state 1 switches back to the first below.
    JinjiOrQianfu_->setSelectedSegmentIndex(1);
    // A weak reference keeps the segment handler from holding this view alive.
    std::weak_ptr<ThreeDayAlert> self = std::static_pointer_cast<ThreeDayAlert>(shared_from_this());
    JinjiOrQianfu_->addTarget(platform::ui::ControlEvent::ValueChanged, [self](platform::ui::Control&) {
        if (auto view = self.lock()) view->segmentChange();
    });
    // The callback is moved into one shared heap copy, so every button and label handler calls the
    // same function.
    auto report = std::make_shared<std::function<void(int)>>(std::move(newWorkClick));
    for (const auto& buttons : {time_, hour_}) {
        for (const auto& button : buttons) {
            // Only the selected image is added here; the off image from the constructor stays, so
            // setSelected in choose switches the picture.
            button->setImage(CommandDialogLayout::kCheckboxOn, platform::ui::ControlState::Selected);
            button->addTarget(platform::ui::ControlEvent::TouchUpInside,
                              [report](platform::ui::Control& sender) { (*report)(sender.tag()); });
        }
    }
    for (const auto& label : labels_) {
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(std::make_shared<platform::ui::GestureRecognizer>(
            platform::ui::GestureRecognizer::Kind::Tap, [report](platform::ui::GestureRecognizer& tap) {
                // Reports the label's button tag, so the callback sees the same tag whether the
                // box or its text was tapped.
                if (tap.view()) (*report)(buttonTagOfLabel(tap.view()->tag()));
            }));
    }

    // A missing timing field reads as empty text. When standbyInterval yields nothing,
    // threeWorkTime keeps the caller's value, which still drives the choice below.
    const std::string timing = car.get(Car::gztime03ddj).value_or("");
    if (auto interval = CommandRows::standbyInterval(timing)) threeWorkTime = *interval;
    std::optional<int> chosen;
    // Any other state uses the hour buttons. Their table depends on the timing text's unit: an
    // hour text with 12 chooses tag 59, and any other text with 3 chooses tag 61.
    if (car.integer(Car::state) == 1) {
        JinjiOrQianfu_->setSelectedSegmentIndex(0);
        if (auto index = choiceOf(kAwakeChoices, threeWorkTime)) chosen = kFirstMinuteTag + *index;
    } else {
        const bool hours = timing.find("小时") != std::string::npos;
        const Choices choices = hours ? Choices(kHourChoices) : Choices(kDayChoices);
        if (auto index = choiceOf(choices, threeWorkTime)) chosen = kFirstHourTag + *index;
    }
    // Brings panel visibility in line with the segment index set above.
    segmentChange();
    if (chosen) {
        choose(*chosen);
        // Receives the value sent for that button, for example "72" for tag 61.
        time = standbyTime(*chosen);
    }
}

void ThreeDayAlert::segmentChange() {
    // Both panels share one frame, so each must be hidden or shown explicitly.
    const bool first = JinjiOrQianfu_->selectedSegmentIndex() == 0;
    view1_->setHidden(!first);
    view2_->setHidden(first);
}

void ThreeDayAlert::choose(int buttonTag) {
    for (const auto& buttons : {time_, hour_}) {
        // Going through both arrays leaves at most the one matching button selected across both
        // panels.
        for (const auto& button : buttons) button->setSelected(button->tag() == buttonTag);
    }
}

std::optional<int> ThreeDayAlert::chosenTag() const {
    for (const auto& buttons : {time_, hour_}) {
        for (const auto& button : buttons) {
            // The first selected button found wins, minutes before hours.
            if (button->isSelected()) return button->tag();
        }
    }
    return std::nullopt;
}

}  // namespace tracker
