/*
 * Maps a channel text to the service's codes by searching for each name, so separators and order
 * in the text don't matter.
 */
#include "commands/ChannelCodes.h"

#include <array>
#include <utility>

namespace tracker {

std::string ChannelCodes::judgePar(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kChannels = {
        {{"APP", "APP"}, {"微信", "WX"}, {"短信", "MSG"}, {"电话", "TEL"}}};
    std::string codes;
    for (const auto& [name, code] : kChannels) {
        // A name appearing twice still adds its code only once.
        if (text.find(name) == std::string_view::npos) continue;
        if (!codes.empty()) codes += ',';
        codes += code;
    }
    return codes;
}

}  // namespace tracker
