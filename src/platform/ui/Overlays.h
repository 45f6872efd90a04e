#pragma once

#include <memory>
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

// Puts the view on top of the key window, sized to it when fullScreen. False without a key window.
inline bool showInKeyWindow(const std::shared_ptr<View>& view, bool fullScreen) {
    auto window = keyWindow();
    if (!window) return false;
    if (fullScreen) view->setFrame(window->bounds());
    window->addOverlay(view);
    return true;
}

}  // namespace platform::ui
