#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The animated wait indicator: one shared HUD playing a GIF from the resources in the middle of
// the key window, optionally over a full-screen overlay that takes every touch.
class GifHud : public View {
public:
    // The GIF the HUD plays from now on (a name the resources lack shows no image).
    static void setGifWithImageName(const std::string& name);
    static void show();
    static void showWithOverlay();
    static void dismiss();
    // The HUD while it is on the key window, else null.
    static std::shared_ptr<GifHud> current();

    GifHud();

    const std::optional<std::string>& gifName() const { return image_->image(); }
    bool hasOverlay() const { return overlay_; }

private:
    static std::shared_ptr<GifHud>& shared();
    void present(bool overlay);

    std::shared_ptr<ImageView> image_;
    bool overlay_ = false;
};

}  // namespace platform::ui
