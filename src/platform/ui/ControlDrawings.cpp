/*
 * Draws the toolkit's value controls in each control's own bounds coordinates, and
 * addControlDrawings registers every drawing under its control type with ViewDrawings. The switch
 * and the slider's default thumb draw at fixed phone sizes, while the segmented control, pickers
 * and spinner divide their bounds. The row pickers and the date picker share drawWheel, which asks
 * a callback for the title at each offset from the selected row. It draws the selected row in a
 * centre band with two rows fading above and below.
 */
#include "platform/ui/ControlDrawings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewDrawings.h"

namespace platform::ui {

namespace {

const Color kKnobEdge = Color::rgb255(0, 0, 0, 0.15);
const Color kTrackGray = Color::rgb255(229, 229, 234);

// The phone's switch is 51 x 31 points whatever its frame.
void drawSwitch(Canvas& canvas, Switch& control) {
    // The track is fixed and ignores bounds, and its radius of 15.5 makes the ends fully round.
    const Rect track{0, 0, 51, 31};
    const double radius = track.height / 2;
    if (control.isOn()) {
        canvas.fill(track, control.onTintColor().value_or(systemGreen()), radius);
    } else {
        canvas.fill(track, Color::white(), radius);
        canvas.stroke(track, kTrackGray, 1.5, radius);
    }
    // The knob sits at x 35.5 when on and 15.5 when off, each time with radius 13.5, which leaves
    // a 2-point margin inside the track.
    const Point knob{control.isOn() ? track.maxX() - radius : radius, radius};
    canvas.fillCircle(knob, radius - 2, Color::white());
    canvas.strokeCircle(knob, radius - 2, kKnobEdge, 0.5);
}

// The thumb travels within the slider's frame, its edges at the frame's ends at the range's ends.
void drawSlider(Canvas& canvas, Slider& slider) {
    const Rect bounds = slider.bounds();
    constexpr double kThumbRadius = 14;
    // An empty optional for the reference to bind to when the slider has no thumb image. It lives
    // in the same scope as thumb, so the reference never dangles.
    const std::optional<Image> knob;
    const auto& thumb = slider.thumbImage() ? canvas.image(*slider.thumbImage()) : knob;
    const double half = thumb ? thumb->size().width / 2 : kThumbRadius;
    const double span = slider.maximumValue() - slider.minimumValue();
    // A zero or negative range puts the thumb at the left end.
    const double fraction = span > 0 ? (slider.value() - slider.minimumValue()) / span : 0;
    const double left = std::min(half, bounds.width / 2);
    // Example: width 200 with the default 14-point thumb gives left 14 and right 186, so a value
    // halfway along puts the thumb at x 100. A frame narrower than the thumb, say width 20, gives
    // left and right both 10, which pins the thumb to the centre.
    const double right = std::max(left, bounds.width - half);
    const double x = left + (right - left) * fraction;
    const double y = bounds.height / 2;
    // The part of the track left of the thumb takes the minimum tint, system blue by default. The
    // rest takes the maximum tint, mid grey by default.
    canvas.line({left, y}, {x, y}, slider.minimumTrackTintColor().value_or(systemBlue()), 2);
    canvas.line({x, y}, {right, y}, slider.maximumTrackTintColor().value_or(Color::rgb255(182, 182, 182)), 2);
    if (thumb) {
        const Size size = thumb->size();
        canvas.drawImage(*thumb, {x - size.width / 2, y - size.height / 2, size.width, size.height});
        return;
    }
    canvas.fillCircle({x, y}, kThumbRadius, Color::white());
    canvas.strokeCircle({x, y}, kThumbRadius, kKnobEdge, 0.5);
}

void drawSegmentedControl(Canvas& canvas, SegmentedControl& control) {
    const Rect bounds = control.bounds();
    const Color tint = control.tintColor().value_or(systemBlue());
    const int count = control.numberOfSegments();
    if (count > 0) {
        // Segments share the width equally, whatever their titles.
        const double width = bounds.width / count;
        for (int i = 0; i < count; ++i) {
            const Rect segment{width * i, 0, width, bounds.height};
            const bool selected = i == control.selectedSegmentIndex();
            if (selected) {
                canvas.save();
                // Clipping to the rounded outline makes a selected end segment follow the
                // control's rounded corners. Restoring drops the clip before the next segment.
                canvas.clip(bounds, 4);
                canvas.fill(segment, tint);
                canvas.restore();
            }
            // A divider is drawn at the left edge of every segment except the first.
            if (i > 0) canvas.line({segment.x, 0}, {segment.x, bounds.height}, tint, 1);
            canvas.text(control.items()[static_cast<std::size_t>(i)], Font::system(13),
                        selected ? Color::white() : tint, {segment.x + 2, 0, width - 4, bounds.height},
                        TextAlignment::Center);
        }
    }
    // The outline is drawn last, so it lies over the selected segment's fill.
    canvas.stroke(bounds, tint, 1, 4);
}

// A wheel shows the selected row in the band across its middle and its neighbours fading above
// and below. titleAt(offset) is the title of the row that far from the selected one.
void drawWheel(Canvas& canvas, const Rect& column, const std::function<std::optional<std::string>(int)>& titleAt) {
    constexpr double kRowHeight = 36;
    constexpr int kNeighbours = 2;
    // A row at offset o is centred at middle + o * 36. Example: a column 216 high has middle 108,
    // so offset -2 spans y 18 to 54.
    const double middle = column.y + column.height / 2;
    for (int offset = -kNeighbours; offset <= kNeighbours; ++offset) {
        const auto title = titleAt(offset);
        if (!title) continue;
        // Neighbours are grey with alpha 0.7 one row away and 0.4 two rows away. The selected row
        // is opaque black in a larger font.
        const Color color = offset == 0 ? Color::black() : Color::white(0.55, 1 - 0.3 * std::abs(offset));
        canvas.text(*title, Font::system(offset == 0 ? 21 : 18), color,
                    {column.x + 2, middle + offset * kRowHeight - kRowHeight / 2, column.width - 4, kRowHeight},
                    TextAlignment::Center);
    }
    // Two thin lines mark the top and bottom of the selected row's band.
    for (const double y : {middle - kRowHeight / 2, middle + kRowHeight / 2}) {
        canvas.line({column.x, y}, {column.maxX(), y}, separatorGray(), 0.5);
    }
}

// The wheels stand on the phone's opaque background unless the screen painted its own.
void paintWheelBackground(Canvas& canvas, const View& picker) {
    // The white background is painted only when no background colour is set.
    if (!picker.backgroundColor()) canvas.fill(picker.bounds(), Color::white());
}

// A column of one empty row parts the wheels beside it (a span's start from its end): it shows
// as a band between them.
bool isSpacer(PickerView& picker, int component) {
    // A spacer is a column with exactly one row whose title is missing or empty.
    if (picker.numberOfRowsInComponent(component) != 1) return false;
    const auto title = picker.titleForRow(0, component);
    return !title || title->empty();
}

void drawPicker(Canvas& canvas, PickerView& picker) {
    paintWheelBackground(canvas, picker);
    const Rect bounds = picker.bounds();
    const int components = picker.numberOfComponents();
    if (components <= 0) return;
    const double width = bounds.width / components;
    for (int c = 0; c < components; ++c) {
        if (isSpacer(picker, c)) {
            // The band is 2 points wide, centred in the column, and runs over the middle 70% of
            // the height.
            const Rect band{width * c + width / 2 - 1, bounds.height * 0.15, 2, bounds.height * 0.7};
            canvas.fill(band, separatorGray());
            continue;
        }
        const int selected = picker.selectedRowInComponent(c);
        const int rows = picker.numberOfRowsInComponent(c);
        // The callback captures by reference, which holds only because drawWheel calls it before
        // returning.
        drawWheel(canvas, {width * c, 0, width, bounds.height}, [&](int offset) -> std::optional<std::string> {
            const int row = selected + offset;
            // Row wheels do not wrap: offsets before the first row or past the last show nothing.
            if (row < 0 || row >= rows) return std::nullopt;
            return picker.titleForRow(row, c);
        });
    }
}

std::string twoDigits(int n) {
    char text[16];
    // Pads to two digits, so 5 becomes "05".
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Each column turns one field of the date; neighbours wrap as the wheels do.
void drawDatePicker(Canvas& canvas, DatePicker& picker) {
    paintWheelBackground(canvas, picker);
    const DateFields date = picker.dateFields();
    using Column = std::function<std::optional<std::string>(int)>;
    auto wrapped = [](int value, int offset, int first, int count) {
        // The second modulo turns a negative remainder positive. Example: month 1 at offset -2
        // gives 1 + ((0 - 2) % 12 + 12) % 12 = 11, and month 12 at offset +1 gives 1.
        return first + ((value - first + offset) % count + count) % count;
    };
    std::vector<Column> columns;
    const auto mode = picker.datePickerMode();
    // Time mode shows hour and minute, Date mode shows year, month and day, and any other mode
    // shows month, day, hour and minute. Days wrap at 31 whatever the month.
    if (mode != DatePicker::Mode::Time) {
        if (mode == DatePicker::Mode::Date) {
            // The columns capture date by reference, so they must not outlive this function.
            columns.push_back([&](int o) { return std::to_string(date.year + o) + "年"; });
        }
        columns.push_back([&](int o) { return std::to_string(wrapped(date.month, o, 1, 12)) + "月"; });
        columns.push_back([&](int o) { return std::to_string(wrapped(date.day, o, 1, 31)) + "日"; });
    }
    if (mode != DatePicker::Mode::Date) {
        columns.push_back([&](int o) { return twoDigits(wrapped(date.hour, o, 0, 24)); });
        columns.push_back([&](int o) { return twoDigits(wrapped(date.minute, o, 0, 60)); });
    }
    const Rect bounds = picker.bounds();
    const double width = bounds.width / static_cast<double>(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        drawWheel(canvas, {width * static_cast<double>(i), 0, width, bounds.height}, columns[i]);
    }
}

// Twelve spokes fading round the circle.
void drawSpinner(Canvas& canvas, ActivityIndicatorView& spinner) {
    const Rect bounds = spinner.bounds();
    const Point centre = bounds.center();
    // The spokes run from half the radius out to half the shorter side of the bounds.
    const double outer = std::min(bounds.width, bounds.height) / 2;
    const double inner = outer / 2;
    constexpr int kSpokes = 12;
    for (int i = 0; i < kSpokes; ++i) {
        // Angle 0 points right, and because y grows downward the spokes advance clockwise.
        const double angle = 2 * std::numbers::pi * i / kSpokes;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // Alpha climbs from 0.25 on the first spoke to about 0.94 on the twelfth, and the width
        // never drops below 1 point.
        canvas.line({centre.x + inner * c, centre.y + inner * s}, {centre.x + outer * c, centre.y + outer * s},
                    Color::white(0.6, 0.25 + 0.75 * i / kSpokes), std::max(1.0, outer / 6));
    }
}

}  // namespace

void addControlDrawings(ViewDrawings& drawings) {
    drawings.add<Switch>(drawSwitch);
    drawings.add<Slider>(drawSlider);
    drawings.add<SegmentedControl>(drawSegmentedControl);
    drawings.add<PickerView>(drawPicker);
    drawings.add<DatePicker>(drawDatePicker);
    drawings.add<ActivityIndicatorView>(drawSpinner);
}

}  // namespace platform::ui
