/*
 * Lays out the QR code screen from the view's width and runs a save flow on long press. saveImg
 * asks through an alert; alertView either restores touches or saves the loaded picture.
 * imageSavedToPhotosAlbum then reports the result. The image loads asynchronously from url_, which
 * viewDidLoad reads, so setUrl must come before it.
 */
#include "commands/WxbdVC.h"

#include "platform/kits/PhoneServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/RemoteImageLoader.h"
#include "util/AppHelper.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::Rect;

namespace {
const Color kBlue = Color::rgb(0, 0, 1);
}

void WxbdVC::viewDidLoad() {
    const auto& v = view();
    v->setBackgroundColor(Color::white());
    navigationItem().setTitleView(AppHelper::setTitleView("公众号二维码"));
    const double width = v->frame().width;

    // A square inset 20 points on each side; on a 375-wide view its side is 335.
    const double side = width - 40;
    img_ = std::make_shared<platform::ui::ImageView>(Rect{20, 40, side, side});
    img_->setBackgroundColor(Color::gray());
    img_->setUserInteractionEnabled(true);
    img_->setAccessibilityIdentifier("qr code");
    // Handlers hold weak references so the screen's own views don't keep it alive.
    // shared_from_this needs the screen owned by a shared_ptr.
    std::weak_ptr<WxbdVC> weak = std::static_pointer_cast<WxbdVC>(shared_from_this());
    img_->addGestureRecognizer(std::make_shared<platform::ui::GestureRecognizer>(
        platform::ui::GestureRecognizer::Kind::LongPress, [weak](platform::ui::GestureRecognizer& gesture) {
            if (auto screen = weak.lock()) screen->saveImg(gesture);
        }));
    v->addSubview(img_);
    loadImage();

    // The hint overlaps the code's bottom edge by 10 points.
    const double labelTop = img_->frame().y + side - 10;
    // Seventy points tall with unlimited lines for the long hint. The button starts 10 points
    // below its bottom.
    label_ = std::make_shared<platform::ui::Label>(Rect{10, labelTop, width - 20, 70});
    label_->setText(kHint);
    label_->setTextAlignment(platform::ui::TextAlignment::Center);
    label_->setFont(platform::ui::Font::system(15));
    label_->setNumberOfLines(0);
    v->addSubview(label_);

    // Centered horizontally; on a 375-wide view x is 137.5.
    auto button = std::make_shared<platform::ui::Button>(Rect{(width - 100) / 2, labelTop + 70 + 10, 100, 40});
    button->setTitle("跳转至微信");
    button->setTitleColor(kBlue);
    button->setTitleColor(Color::gray(), platform::ui::ControlState::Highlighted);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setBorderColor(kBlue);
    button->setBorderWidth(1);
    button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto screen = weak.lock()) screen->btnclick();
    });
    v->addSubview(button);
}

void WxbdVC::loadImage() {
    // The code may arrive after the user has gone back; it then has no screen to show on.
    std::weak_ptr<platform::ui::ImageView> weak = img_;
    platform::ui::RemoteImageLoader::shared().load(url_, [weak](std::optional<platform::ui::Image> picture) {
        auto img = weak.lock();
        if (img && picture) img->setPicture(std::move(picture));
    });
}

void WxbdVC::saveImg(platform::ui::GestureRecognizer& gesture) {
    // A long press reports several states; acting only on Began asks once per press.
    if (gesture.state() != platform::ui::GestureRecognizer::State::Began) return;
    // Touches stay off until the question is declined or the result alert is shown, so presses
    // can't stack questions.
    img_->setUserInteractionEnabled(false);
    auto alert = platform::ui::AlertView::create("温馨提示", "是否保存图片到相册？",
                                                 std::static_pointer_cast<WxbdVC>(shared_from_this()), "取消", {"确定"});
    alert->setTag(kSaveQuestionTag);
    alert->show();
}

void WxbdVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() != kSaveQuestionTag) return;
    // Index 1 is the confirm button, after cancel at 0; any other answer restores the long press.
    if (buttonIndex != 1) {
        img_->setUserInteractionEnabled(true);
        return;
    }
    // Without a loaded code there is nothing to save: that is a failed save.
    if (!img_->picture()) {
        imageSavedToPhotosAlbum(false);
        return;
    }
    auto self = std::static_pointer_cast<WxbdVC>(shared_from_this());
    // The callback holds a strong reference, keeping the screen alive until the save reports back.
    platform::kits::phoneServices().saveImageToPhotosAlbum(*img_->picture(),
                                                           [self](bool saved) { self->imageSavedToPhotosAlbum(saved); });
}

void WxbdVC::imageSavedToPhotosAlbum(bool saved) {
    auto alert = platform::ui::AlertView::create("温馨提示", saved ? "成功保存到相册！" : "保存失败", {},
                                                 std::nullopt, {"确定"});
    alert->setTag(kSaveResultTag);
    alert->show();
    // Touches come back after the result alert, whether the save succeeded or failed.
    img_->setUserInteractionEnabled(true);
}

// Opens WeChat through its URL scheme without parameters.
void WxbdVC::btnclick() { platform::kits::phoneServices().openURL("weixin://"); }

}  // namespace tracker
