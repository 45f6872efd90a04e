#pragma once

#include <string>
#include <string_view>

namespace tracker {

// The channels a vibration alarm reaches the user through; each is chosen or not.
struct ChannelFlags {
    bool app = false;
    bool wx = false;
    bool sms = false;
    bool phone = false;
};

// The coding between the alarm channels, the texts the settings row shows and the codes the
// service takes. Every list is built in the order app notice, WeChat, SMS, phone call.
class AlarmChannels {
public:
    // A channel text built from the flags, with what the dialogs read of it.
    struct Choice {
        std::string text;
        int flagCount = 0;
        // judgeText: 1 when SMS or phone call is among them; judgeText106: SMS or WeChat.
        int flagcd = 0;
    };

    // The codes of the channels whose texts occur in `text`, joined by ","; "" for none.
    static std::string judgePar(std::string_view text);
    // All four channels, several joined by "、".
    static Choice judgeText(const ChannelFlags& flags);
    // App notice, WeChat and SMS only: a device with an IoT card has no phone channel.
    static Choice judgeText106(const ChannelFlags& flags);

    // The channel texts, concatenated, of the codes found in a channel read's `checked`.
    static std::string textsOfCodes(std::string_view checked);
    // The flags of the channel texts found in `texts`.
    static ChannelFlags flagsOfTexts(std::string_view texts);
    // The row's text after a channel read: several channels joined by ",".
    static std::string readText(const ChannelFlags& flags);
};

}  // namespace tracker
