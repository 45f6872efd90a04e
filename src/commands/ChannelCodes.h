#pragma once

#include <string>
#include <string_view>

namespace tracker {

// The codes of the vibration alarm's channels as the service takes them.
class ChannelCodes {
public:
    // The codes of the channels named in a channel text, in table order, joined by ",":
    // "APP、微信" and "APP,微信" give "APP,WX"; "未选择" gives "".
    static std::string judgePar(std::string_view text);
};

}  // namespace tracker
