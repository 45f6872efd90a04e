#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// The WeChat binding screen: the binding QR code found at its URL, a hint, and a button that
// opens WeChat. A long press offers to save the code to the photo album.
class WxbdVC : public platform::ui::ViewController, public platform::ui::AlertViewDelegate {
public:
    static constexpr int kSaveQuestionTag = 100;
    static constexpr int kSaveResultTag = 101;
    static constexpr const char* kHint =
        "此二维码五分钟内有效,长按保存到相册后可通过微信自动识别!您也可以点击微信右上角-添加朋友,输入“岚行宝”关注后输入账号绑定.";

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    const std::shared_ptr<platform::ui::ImageView>& img() const { return img_; }
    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }

    void viewDidLoad() override;
    // The long press on the code.
    void saveImg(platform::ui::GestureRecognizer& gesture);
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;
    void imageSavedToPhotosAlbum(bool saved);
    void btnclick();

private:
    void loadImage();

    std::shared_ptr<platform::ui::ImageView> img_;
    std::shared_ptr<platform::ui::Label> label_;
    std::string url_;
};

}  // namespace tracker
