/*
 * Builds the alarm mode dialogs. build makes a panel 240 wide with the common title, adds one
 * option row per spec in the order given, and ticks each row from the flag its tag maps to through
 * channelOfTag. The three public dialogs differ only in panel height and in which channel rows
 * they list. The rows come back with the view, so the caller keeps hold of them after the view is
 * built.
 */
#include "commands/AlarmDialogs.h"

#include <array>
#include <initializer_list>

namespace tracker {

namespace {

struct Channel {
    int tag;
    bool ChannelFlags::*flag;
};

constexpr std::array<Channel, 4> kChannels = {{{AlarmDialogs::kAppTag, &ChannelFlags::app},
                                               {AlarmDialogs::kWeChatTag, &ChannelFlags::wx},
                                               {AlarmDialogs::kSmsTag, &ChannelFlags::sms},
                                               {AlarmDialogs::kPhoneTag, &ChannelFlags::phone}}};

struct RowSpec {
    const char* text;
    int tag;
};

AlarmDialogs::Content build(double height, std::initializer_list<RowSpec> specs, const ChannelFlags& flags,
                            const AlarmDialogs::Tapped& tapped) {
    AlarmDialogs::Content content;
    content.view = CommandDialogLayout::panel(240, height, "选择报警模式");
    // k is the row index, so the rows stack in the order of the specs.
    int k = 0;
    for (const auto& spec : specs) {
        auto row = CommandDialogLayout::optionRow(*content.view, k++, spec.text, spec.tag, tapped);
        // Every tag passed to build is one of the four constants, so channelOfTag finds a flag for
        // each row here.
        row.setChosen(flags.*AlarmDialogs::channelOfTag(spec.tag));
        content.rows.push_back(std::move(row));
    }
    return content;
}

}  // namespace

AlarmDialogs::Content AlarmDialogs::customOldSOSDialog(const ChannelFlags& flags, const Tapped& tapped) {
    return build(140, {{"短信报警", kSmsTag}, {"电话报警", kPhoneTag}}, flags, tapped);
}

AlarmDialogs::Content AlarmDialogs::customSOSDialog(const ChannelFlags& flags, const Tapped& tapped) {
    return build(215,
                 {{"APP提醒", kAppTag}, {"微信提醒", kWeChatTag}, {"短信提醒", kSmsTag}, {"电话提醒", kPhoneTag}},
                 flags, tapped);
}

AlarmDialogs::Content AlarmDialogs::customSOSDialog2(const ChannelFlags& flags, const Tapped& tapped) {
    return build(175, {{"APP提醒", kAppTag}, {"微信提醒", kWeChatTag}, {"短信提醒", kSmsTag}}, flags, tapped);
}

// This is a linear search over the four entries, and any tag outside 21 to 24 falls through to
// null.
bool ChannelFlags::*AlarmDialogs::channelOfTag(int tag) {
    for (const auto& channel : kChannels) {
        if (channel.tag == tag) return channel.flag;
    }
    return nullptr;
}

}  // namespace tracker
