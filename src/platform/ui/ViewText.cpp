#include "platform/ui/ViewText.h"

#include <utility>

namespace platform::ui {

std::string viewText(std::string text) {
    if (text.size() <= kViewTextBytes) return text;
    auto end = kViewTextBytes;
    // Back over the continuation bytes of a character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    text.shrink_to_fit();
    return text;
}

std::optional<std::string> viewText(std::optional<std::string> text) {
    if (!text) return text;
    return viewText(std::move(*text));
}

}  // namespace platform::ui
