/*
 * Builds the shared parts of the command dialogs: a white panel with a centred title and a
 * divider, rounded entry fields, and checkbox option rows. Each part is added to the panel it is
 * given and returned for the caller to keep. An option row's button reports its own tag to the
 * callback, and Row::setChosen switches the row's checkbox image and label colour together.
 */
#include "commands/CommandDialogLayout.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

void CommandDialogLayout::Row::setChosen(bool chosen) const {
    // Either view may be null in a Row, so each is checked before use.
    if (image) image->setImage(chosen ? kCheckboxOn : kCheckboxOff);
    if (label) label->setTextColor(chosen ? Color::black() : Color::gray());
}

std::shared_ptr<platform::ui::View> CommandDialogLayout::panel(double width, double height, const std::string& title) {
    auto panel = std::make_shared<platform::ui::View>(Rect{0, 0, width, height});
    panel->setBackgroundColor(Color::white());
    // The title takes the top 44 points and the divider sits at 45, so content placed below about
    // 46 stays clear of both.
    auto titleLabel = std::make_shared<platform::ui::Label>(Rect{0, 0, width, 44}, title);
    titleLabel->setTextAlignment(platform::ui::TextAlignment::Center);
    titleLabel->setTextColor(Color::black());
    titleLabel->setFont(Font::system(22));
    panel->addSubview(titleLabel);
    auto line = std::make_shared<platform::ui::View>(Rect{0, 45, width, 0.75});
    line->setBackgroundColor(Color::rgb(0.9569, 0.9569, 0.9569));
    panel->addSubview(line);
    return panel;
}

std::shared_ptr<platform::ui::TextField> CommandDialogLayout::entryField(platform::ui::View& panel, Rect frame) {
    // The field is added to the panel before it is returned, so the panel keeps it alive.
    auto field = std::make_shared<platform::ui::TextField>(frame);
    field->setBorderStyle(platform::ui::BorderStyle::RoundedRect);
    field->setFont(Font::system(13));
    panel.addSubview(field);
    return field;
}

std::shared_ptr<platform::ui::TextField> CommandDialogLayout::textField(
    platform::ui::View& panel, Rect frame, const std::string& placeholder, int tag,
    std::weak_ptr<platform::ui::TextFieldDelegate> delegate) {
    auto field = entryField(panel, frame);
    field->setPlaceholder(placeholder);
    field->setDelegate(std::move(delegate));
    // The tag lets one shared delegate tell the fields apart.
    field->setTag(tag);
    return field;
}

CommandDialogLayout::Row CommandDialogLayout::optionRow(platform::ui::View& panel, int k, const std::string& text,
                                                        int tag, std::function<void(int tag)> tapped) {
    // Rows stack 40 points apart by index: row 0 has its image at y 60 and its label and button at
    // 55, while row 2 sits at 140 and 135.
    const double step = 40.0 * k;
    Row row;
    row.image = std::make_shared<platform::ui::ImageView>(Rect{40, 60 + step, 20, 20}, kCheckboxOff);
    row.label = std::make_shared<platform::ui::Label>(Rect{73, 55 + step, 150, 30}, text);
    row.label->setFont(Font::system(20));
    row.label->setBackgroundColor(Color::clear());
    // The button spans the image and the label from x 40, so a tap on either reaches it.
    row.button = std::make_shared<platform::ui::Button>(Rect{40, 55 + step, 160, 40});
    row.button->setTag(tag);
    row.button->addTarget(platform::ui::ControlEvent::TouchUpInside,
                          [tapped = std::move(tapped)](platform::ui::Control& sender) { tapped(sender.tag()); });
    panel.addSubview(row.image);
    panel.addSubview(row.label);
    // Added last so the button lies over the image and label.
    panel.addSubview(row.button);
    // Also sets the label to gray, since the constructor only set the unticked image.
    row.setChosen(false);
    return row;
}

}  // namespace tracker
