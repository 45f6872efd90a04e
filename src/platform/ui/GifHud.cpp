#include "platform/ui/GifHud.h"

#include "platform/ui/ImageStore.h"
#include "platform/ui/Overlays.h"

namespace platform::ui {

namespace {
constexpr double kSide = 100;
}

GifHud::GifHud() : image_(std::make_shared<ImageView>(Rect{0, 0, kSide, kSide})) {
    image_->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(image_);
}

std::shared_ptr<GifHud>& GifHud::shared() {
    // One instance, made on first use and kept for the program's life. Every static call works on
    // it.
    static auto hud = std::make_shared<GifHud>();
    return hud;
}

void GifHud::setGifWithImageName(const std::string& name) {
    shared()->image_->setImage(ImageStore::shared().imageNamed(name));
}

void GifHud::show() { shared()->present(false); }

void GifHud::showWithOverlay() { shared()->present(true); }

void GifHud::dismiss() { shared()->removeFromSuperview(); }

std::shared_ptr<GifHud> GifHud::current() {
    auto& hud = shared();
    // Null when the HUD sits on a window other than the key window, or on no view at all.
    return hud->window() == keyWindow().get() && hud->superview() ? hud : nullptr;
}

void GifHud::present(bool overlay) {
    overlay_ = overlay;
    setBackgroundColor(overlay ? std::optional(Color::rgb(0, 0, 0, 0.3)) : std::nullopt);
    // Without the overlay only the box is the HUD, so touches around it reach the screen.
    if (!showInKeyWindow(shared_from_this(), overlay)) return;
    // Reached only after showInKeyWindow succeeded, so a superview exists to take bounds from.
    const Rect area = superview()->bounds();
    if (overlay) {
        // With the overlay only the image is centred in the area. Without it the HUD shrinks to
        // the 100-point box itself, so a 320x480 area gives the frame {110, 190, 100, 100} with
        // the image filling it.
        image_->setCenter(area.center());
    } else {
        setFrame({area.center().x - kSide / 2, area.center().y - kSide / 2, kSide, kSide});
        image_->setFrame(bounds());
    }
}

}  // namespace platform::ui
