#include "commands/AlarmDialogs.h"

#include <string>

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Rect;

struct RowSpec {
    const char* text;
    bool ChannelFlags::*flag;
    int tag;
};

AlarmDialogs::Content build(double height, std::initializer_list<RowSpec> specs, const ChannelFlags& flags,
                            const platform::ui::Control::Action& tap) {
    constexpr double kWidth = 240;
    AlarmDialogs::Content content;
    content.view = std::make_shared<platform::ui::View>(Rect{0, 0, kWidth, height});
    content.view->setBackgroundColor(Color::white());
    auto title = std::make_shared<platform::ui::Label>(Rect{0, 0, kWidth, 44}, "选择报警模式");
    title->setTextAlignment(platform::ui::TextAlignment::Center);
    title->setTextColor(Color::black());
    title->setFont(platform::ui::Font::system(22));
    content.view->addSubview(title);
    auto separator = std::make_shared<platform::ui::View>(Rect{0, 45, kWidth, 0.75});
    separator->setBackgroundColor(Color::rgb(0.9569, 0.9569, 0.9569));
    content.view->addSubview(separator);
    double offset = 0;
    for (const auto& spec : specs) {
        AlarmDialogs::ChannelRow row;
        row.tag = spec.tag;
        row.image = std::make_shared<platform::ui::ImageView>(Rect{40, 60 + offset, 20, 20});
        row.label = std::make_shared<platform::ui::Label>(Rect{73, 55 + offset, 150, 30}, spec.text);
        row.label->setFont(platform::ui::Font::system(20));
        row.label->setBackgroundColor(Color::clear());
        row.button = std::make_shared<platform::ui::Button>(Rect{40, 55 + offset, 160, 40});
        row.button->setBackgroundColor(Color::clear());
        row.button->setTag(spec.tag);
        row.button->addTarget(platform::ui::ControlEvent::TouchUpInside, tap);
        AlarmDialogs::drawRow(row, flags.*spec.flag);
        content.view->addSubview(row.image);
        content.view->addSubview(row.label);
        content.view->addSubview(row.button);
        content.rows.push_back(std::move(row));
        offset += 40;
    }
    return content;
}

}  // namespace

AlarmDialogs::Content AlarmDialogs::customOldSOSDialog(const ChannelFlags& flags,
                                                       const platform::ui::Control::Action& tap) {
    return build(140, {{"短信报警", &ChannelFlags::sms, kSmsTag}, {"电话报警", &ChannelFlags::phone, kPhoneTag}},
                 flags, tap);
}

AlarmDialogs::Content AlarmDialogs::customSOSDialog(const ChannelFlags& flags, const platform::ui::Control::Action& tap) {
    return build(215,
                 {{"APP提醒", &ChannelFlags::app, kAppTag},
                  {"微信提醒", &ChannelFlags::wx, kWeChatTag},
                  {"短信提醒", &ChannelFlags::sms, kSmsTag},
                  {"电话提醒", &ChannelFlags::phone, kPhoneTag}},
                 flags, tap);
}

AlarmDialogs::Content AlarmDialogs::customSOSDialog2(const ChannelFlags& flags,
                                                     const platform::ui::Control::Action& tap) {
    return build(175,
                 {{"APP提醒", &ChannelFlags::app, kAppTag},
                  {"微信提醒", &ChannelFlags::wx, kWeChatTag},
                  {"短信提醒", &ChannelFlags::sms, kSmsTag}},
                 flags, tap);
}

void AlarmDialogs::drawRow(const ChannelRow& row, bool chosen) {
    row.image->setImage(chosen ? "checkbox_on.png" : "checkbox_off.png");
    row.label->setTextColor(chosen ? Color::black() : Color::gray());
}

}  // namespace tracker
