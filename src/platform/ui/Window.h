#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// The key window: the root controller's view at the bottom, then presented screens, then
// overlays (alerts, HUDs, banner, toasts) in the order added. Any subview added to the window
// counts as an overlay.
class Window : public View {
public:
    // A window of the screen's size.
    Window();
    explicit Window(Rect frame);
    ~Window() override;

    // Replacing the root on a visible window sends the appearance calls.
    void setRootViewController(std::shared_ptr<ViewController> vc);
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Makes this the key window and shows the root.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    void addOverlay(const std::shared_ptr<View>& view) { addSubview(view); }
    void removeOverlay(const std::shared_ptr<View>& view);
    // The subviews above the root's view and the presented screens.
    std::vector<std::shared_ptr<View>> overlays() const;

    // The views of the root and of the screens presented over it, bottom first; the last one is
    // the screen the user sees.
    std::vector<std::shared_ptr<View>> screenViews() const;

    // The controller the user sees: down the root through stacks, tabs and presented screens.
    std::shared_ptr<ViewController> topViewController() const;

    // The current key window, or null. Clearing it (tests) drops the window.
    static std::shared_ptr<Window> key();
    static void resetKey();

private:
    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
};

// Same as Window::key().
std::shared_ptr<Window> keyWindow();

}  // namespace platform::ui
