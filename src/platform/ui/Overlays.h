#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Window.h"

namespace platform::ui {

// The ready-made views (alerts, sheets, dialogs, HUDs, banner, toasts) live in the key window's
// overlay layer; these read and fill that layer.

// The overlays of the key window that are of kind T, bottom first.
template <class T>
std::vector<std::shared_ptr<T>> keyWindowOverlays() {
    std::vector<std::shared_ptr<T>> out;
    if (auto window = keyWindow()) {
        for (const auto& view : window->overlays()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view)) out.push_back(std::move(typed));
        }
    }
    return out;
}

// The topmost overlay of kind T, or null.
template <class T>
std::shared_ptr<T> topKeyWindowOverlay() {
    auto all = keyWindowOverlays<T>();
    return all.empty() ? nullptr : all.back();
}

// Alerts, sheets and dialogs number their buttons in the order of their titles.

// The title of the button at index, or nothing out of range.
inline std::optional<std::string> buttonTitleAt(const std::vector<std::string>& titles, int index) {
    if (index < 0 || index >= static_cast<int>(titles.size())) return std::nullopt;
    return titles[static_cast<std::size_t>(index)];
}

// The index of the first button with this title, or -1.
inline int buttonIndexOf(const std::vector<std::string>& titles, std::string_view title) {
    auto it = std::find(titles.begin(), titles.end(), title);
    return it == titles.end() ? -1 : static_cast<int>(it - titles.begin());
}

// Puts the view on top of the key window, sized to it when fullScreen. False without a key window.
inline bool showInKeyWindow(const std::shared_ptr<View>& view, bool fullScreen) {
    auto window = keyWindow();
    if (!window) return false;
    if (fullScreen) view->setFrame(window->bounds());
    window->addOverlay(view);
    return true;
}

}  // namespace platform::ui
