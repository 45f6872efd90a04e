#pragma once

#include <memory>
#include <vector>

#include "commands/AlarmChannels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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

    struct ChannelRow {
        int tag = 0;
        std::shared_ptr<platform::ui::ImageView> image;
        std::shared_ptr<platform::ui::Label> label;
        std::shared_ptr<platform::ui::Button> button;
    };
    struct Content {
        std::shared_ptr<platform::ui::View> view;
        std::vector<ChannelRow> rows;
    };

    // SMS and phone call, for a device that alarms by SMS.
    static Content customOldSOSDialog(const ChannelFlags& flags, const platform::ui::Control::Action& tap);
    // All four channels.
    static Content customSOSDialog(const ChannelFlags& flags, const platform::ui::Control::Action& tap);
    // App notice, WeChat and SMS, for a device with an IoT card.
    static Content customSOSDialog2(const ChannelFlags& flags, const platform::ui::Control::Action& tap);

    // Draws a row chosen (ticked, black) or not (unticked, grey).
    static void drawRow(const ChannelRow& row, bool chosen);
};

}  // namespace tracker
