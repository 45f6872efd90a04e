#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "commands/AlarmChannels.h"
#include "commands/CommandDialogLayout.h"
#include "platform/ui/View.h"

namespace tracker {

// The content views of the three alarm mode dialogs: a title over one checkbox row per channel
// the dialog offers, each drawn as the channel's flag stands when the view is built.
class AlarmDialogs {
public:
    static constexpr int kAppTag = 21;
    static constexpr int kWeChatTag = 22;
    static constexpr int kSmsTag = 23;
    static constexpr int kPhoneTag = 24;

    struct Content {
        std::shared_ptr<platform::ui::View> view;
        std::vector<CommandDialogLayout::Row> rows;
    };
    using Tapped = std::function<void(int tag)>;

    // SMS and phone call, for a device that alarms by SMS.
    static Content customOldSOSDialog(const ChannelFlags& flags, const Tapped& tapped);
    // All four channels.
    static Content customSOSDialog(const ChannelFlags& flags, const Tapped& tapped);
    // App notice, WeChat and SMS, for a device with an IoT card.
    static Content customSOSDialog2(const ChannelFlags& flags, const Tapped& tapped);

    // The flag a checkbox tag stands for; null for any other tag.
    static bool ChannelFlags::*channelOfTag(int tag);
};

}  // namespace tracker
