/*
 * Converts between the four alarm channels' flags, display texts and service codes through one
 * table, so the table's order sets the order of every text and code list built here. choiceOf
 * turns flags into the settings row's text. judgeText and judgeText106 add the flagcd marker to
 * that text. judgePar, textsOfCodes and flagsOfTexts go the other way and find channels in a
 * string by substring search.
 */
#include "commands/AlarmChannels.h"

#include <array>

#include "util/StringExtensions.h"

namespace tracker {

namespace {

struct Channel {
    std::string_view code;
    std::string_view text;
    // A pointer to member lets one loop read or set whichever of the four flags an entry stands
    // for.
    bool ChannelFlags::*flag;
};

constexpr std::array<Channel, 4> kChannels = {{
    {"APP", "APP", &ChannelFlags::app},
    {"WX", "微信", &ChannelFlags::wx},
    {"MSG", "短信", &ChannelFlags::sms},
    {"TEL", "电话", &ChannelFlags::phone},
}};

// The texts of the chosen channels among the first `count`: "未选择", "X提醒", or joined.
AlarmChannels::Choice choiceOf(const ChannelFlags& flags, std::size_t count, std::string_view separator) {
    AlarmChannels::Choice choice;
    std::string joined;
    // A count of 3 never looks at the last entry, the phone call, which is how judgeText106 leaves
    // it out.
    for (std::size_t i = 0; i < count; ++i) {
        if (!(flags.*kChannels[i].flag)) continue;
        // The post-increment puts the separator only before the second and later texts. With app
        // and SMS set and "、", the result is "APP、短信".
        if (choice.flagCount++ > 0) joined += separator;
        joined += kChannels[i].text;
    }
    if (choice.flagCount == 0) {
        choice.text = "未选择";
    } else if (choice.flagCount == 1) {
        // Only a single channel gets the suffix: WeChat alone gives "微信提醒", while two or more stay
        // joined without it.
        choice.text = joined + "提醒";
    } else {
        choice.text = std::move(joined);
    }
    return choice;
}

}  // namespace

std::string AlarmChannels::judgePar(std::string_view text) {
    std::string codes;
    for (const auto& channel : kChannels) {
        // This is a substring match, so a row text such as "短信提醒" still finds "短信".
        if (!StringExtensions::hasString(text, channel.text)) continue;
        if (!codes.empty()) codes += ",";
        codes += channel.code;
    }
    return codes;
}

AlarmChannels::Choice AlarmChannels::judgeText(const ChannelFlags& flags) {
    Choice choice = choiceOf(flags, kChannels.size(), "、");
    choice.flagcd = flags.sms || flags.phone ? 1 : 0;
    return choice;
}

AlarmChannels::Choice AlarmChannels::judgeText106(const ChannelFlags& flags) {
    Choice choice = choiceOf(flags, kChannels.size() - 1, "、");
    choice.flagcd = flags.sms || flags.wx ? 1 : 0;
    return choice;
}

std::string AlarmChannels::textsOfCodes(std::string_view checked) {
    std::string texts;
    for (const auto& channel : kChannels) {
        if (StringExtensions::hasString(checked, channel.code)) texts += channel.text;
    }
    return texts;
}

ChannelFlags AlarmChannels::flagsOfTexts(std::string_view texts) {
    ChannelFlags flags;
    // Every flag is assigned, so a channel missing from the text clears its flag rather than
    // keeping the old one.
    for (const auto& channel : kChannels) flags.*channel.flag = StringExtensions::hasString(texts, channel.text);
    return flags;
}

std::string AlarmChannels::readText(const ChannelFlags& flags) { return choiceOf(flags, kChannels.size(), ",").text; }

}  // namespace tracker
