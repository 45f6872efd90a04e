/*
 * Runs the add-device screen. viewDidLoad builds the IMEI and name fields and a done button, and
 * reads the user id and the stored login. It also listens for the scanner's "sendDeviceMessage"
 * hand-over, which fills both fields. The done button runs getDeviceVaild, which stops at the
 * first failing field with a banner. Once every field passes, it starts the "addter" bind request
 * and, without waiting for it, the "addinfophone" note. showResult records the bind answer code in
 * the change ledger and picks a dialog or a banner for it. Only the success dialog's button leaves
 * the screen.
 */
#include "devices/InsterDeviceVC.h"

#include "devices/DeviceNameRule.h"
#include "devices/DeviceSoapCall.h"
#include "devices/Scan_VC.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Banner.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/soap/SoapText.h"
#include "shared/StoredLogin.h"
#include "util/AppHelper.h"
#include "util/QNBUTL.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// Shown both when the bind request itself fails and when its answer holds no string result.
constexpr const char* kAddFailure = "添加失败,网络通讯异常";
constexpr const char* kNoteFailure = "加载失败，网络通讯异常";
// Used both for the local digit check and for the service's answer code "7".
constexpr const char* kImeiNotANumber = "IMEI(SN)号必须为数字";
constexpr const char* kExperienceRole = "9";
// Counted in characters, not bytes, by lastCharacters.
constexpr std::size_t kDefaultNameLength = 6;

// The last characters of a UTF-8 text; the whole text when it is shorter.
std::string lastCharacters(const std::string& text, std::size_t count) {
    // Walks back from the end and counts a character at each lead byte. For "860123456789012" with
    // count 6 it stops at the '7' and gives "789012". A three-byte character counts once.
    std::size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        // Continuation bytes belong to the character that starts before them.
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) --count;
    }
    return text.substr(start);
}

}  // namespace

void InsterDeviceVC::viewDidLoad() {
    navigationItem().setTitleView(AppHelper::setTitleView("添加设备"));
    view()->setBackgroundColor(platform::ui::Color::white());
    // The bar button and the observer hold the screen only weakly, so neither keeps it alive.
    std::weak_ptr<InsterDeviceVC> weak = std::static_pointer_cast<InsterDeviceVC>(shared_from_this());
    navigationItem().setRightBarButtonItem(
        std::make_shared<platform::ui::BarButtonItem>("扫一扫", platform::ui::BarButtonItem::Style::Done, [weak] {
            if (auto me = weak.lock()) me->scanDevice();
        }));
    // A missing "UserID" becomes an empty id, and that is what later goes out as vip_id.
    userid_ = platform::preferences().get("UserID").value_or(std::string());
    accountName_ = StoredLogin::userName();
    accountPassword_ = StoredLogin::password();
    // The observation is kept in deviceMessage_. Each posting refills both fields and overwrites
    // whatever was typed.
    deviceMessage_ =
        platform::notificationCenter().observe("sendDeviceMessage", [weak](const platform::Notification& n) {
            if (auto me = weak.lock()) me->notificationAction(n);
        });
    platform::ui::GifHud::setGifWithImageName("努力加载小动画@2x.gif");
    mainViewShow();
}

void InsterDeviceVC::mainViewShow() {
    using namespace platform::ui;
    const double width = view()->frame().width;
    const auto separator = [&](double y) {
        auto line = std::make_shared<View>(Rect{20, y, width - 40, 1});
        line->setBackgroundColor(Color::rgb255(229, 229, 229));
        view()->addSubview(line);
    };
    view()->addSubview(std::make_shared<ImageView>(Rect{20, 40, 44, 44}, "IMEI.png"));
    imeiTF_ = std::make_shared<TextField>(Rect{65, 45, width - 40, 40});
    imeiTF_->setPlaceholder("扫一扫添加或手动输入IMEI编号");
    view()->addSubview(imeiTF_);
    separator(85);
    view()->addSubview(std::make_shared<ImageView>(Rect{20, 101, 44, 44}, "TNSN.png"));
    tnTF_ = std::make_shared<TextField>(Rect{65, 105, width - 40, 40});
    tnTF_->setPlaceholder("请输入设备名称:可用车牌号");
    view()->addSubview(tnTF_);
    separator(145);

    auto done = std::make_shared<Button>(Rect{20, 210, screen().size.width - 40, 44});
    done->setTitle("完成");
    done->setTitleColor(Color::white());
    done->setBackgroundColor(Color::rgb255(125, 187, 26));
    done->setCornerRadius(5);
    std::weak_ptr<InsterDeviceVC> weak = std::static_pointer_cast<InsterDeviceVC>(shared_from_this());
    done->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto me = weak.lock()) me->getDeviceVaild();
    });
    view()->addSubview(done);
}

void InsterDeviceVC::touchesBegan() { view()->endEditing(true); }

void InsterDeviceVC::scanDevice() { presentViewController(std::make_shared<Scan_VC>(), true); }

void InsterDeviceVC::notificationAction(const platform::Notification& notification) {
    // A RID equal to kExperienceRole stops here with an alert, before either field changes. A
    // missing RID compares unequal and passes.
    if (platform::preferences().get("RID") == kExperienceRole) {
        QNBUTL::alert("体验账户不能添加设备");
        return;
    }
    auto content = notification.userInfo.find("content");
    // A notification without "content" clears the IMEI field and leaves the name as just "b-".
    const std::string code = content == notification.userInfo.end() ? std::string() : content->second;
    imeiTF_->setText(code);
    // A code shorter than the usual tail names the device by the whole of it.
    tnTF_->setText("b-" + lastCharacters(code, kDefaultNameLength));
}

bool InsterDeviceVC::isValidateAccount(const std::string& name) { return DeviceNameRule::isValid(name); }

void InsterDeviceVC::getDeviceVaild() {
    // The checks run in field order and stop at the first failure, so only one banner shows.
    // Nothing is sent until all of them pass.
    if (imeiTF_->text().empty()) {
        platform::ui::Banner::showError("IMEI不能为空");
        return;
    }
    // The service would find it no number either; the SOAP route would not send it at all.
    if (!SoapText::carries(imeiTF_->text())) {
        platform::ui::Banner::showError(kImeiNotANumber);
        return;
    }
    if (tnTF_->text().empty()) {
        platform::ui::Banner::showError("设备名不能为空");
        return;
    }
    if (!isValidateAccount(tnTF_->text())) {
        platform::ui::Banner::showError(DeviceNameRule::kFailureText);
        return;
    }
    addScanDevicetname(tnTF_->text(), imeiTF_->text(), userid_);
}

void InsterDeviceVC::addScanDevicetname(const std::string& name, const std::string& sn, const std::string& vipID) {
    // The note goes out right after the bind request starts, whatever the bind answer turns out to
    // be. It reads the fields as they stand at that moment.
    addDevice(sn, vipID, name);
    addInfoPhone();
}

void InsterDeviceVC::addDevice(const std::string& sn, const std::string& vipID, const std::string& name) {
    platform::ui::GifHud::showWithOverlay();
    // The request holds the screen: its dialog needs it even when the answer comes late.
    auto self = std::static_pointer_cast<InsterDeviceVC>(shared_from_this());
    DeviceSoapCall::send(
        "addter",
        SoapParams{{"sn", sn},
                   {"vip_id", vipID},
                   {"tname", name},
                   {"jm", GpsApiClient::jmWithFields({sn, vipID, name})}},
        [self](ASIServiceResult& result) {
            platform::ui::GifHud::dismiss();
            // Any result that is not a string reaches showResult as nullopt.
            const auto parsed = result.xmlParse().soapMessageResultXml("addter");
            const auto* code = std::get_if<std::string>(&parsed);
            self->showResult(code ? std::optional<std::string>(*code) : std::nullopt);
        },
        [] {
            platform::ui::GifHud::dismiss();
            platform::ui::Banner::showError(kAddFailure);
        });
}

// Records the answer in the change ledger before anything is shown. "2" records nothing here, "5"
// is recorded as done already, and any other answer, nullopt included, is recorded as refused.
void InsterDeviceVC::showResult(const std::optional<std::string>& code) {
    // "5": bound already, maybe by an earlier try of this add.
    if (code == "5") {
        ChangeLedger::answerDoneAlready();
    } else if (code != "2") {
        ChangeLedger::answerRefused();
    }
    // An answer without the result tells no more than a failed request.
    if (!code) {
        platform::ui::Banner::showError(kAddFailure);
        return;
    }
    // Every dialog has this screen as its delegate, and the tag tells alertView whether to leave.
    const auto dialog = [this](const char* title, const char* message, int tag) {
        auto alert = platform::ui::AlertView::create(title, message, weakSelf<platform::ui::AlertViewDelegate>(), "确定");
        alert->setTag(tag);
        alert->show();
    };
    // Codes 2, 3 and 5 open dialogs, while 1, 4, 6 and 7 show only a banner. Any other code shows
    // nothing at all.
    if (*code == "2") {
        dialog("绑定成功", "请确保设备安装位置上方无金属覆盖物,首次定位时建议您行驶或移动一小段路程!", kBoundTag);
    } else if (*code == "3") {
        dialog("温馨提示", "添加出错,请联系售后人员", kNoticeTag);
    } else if (*code == "5") {
        dialog("温馨提示", "此设备已被使用,请勿重复添加", kNoticeTag);
    } else if (*code == "4") {
        platform::ui::Banner::showError("您输入的设备名已存在,请重新添加");
    } else if (*code == "6") {
        platform::ui::Banner::showError("您输入的IMEI(SN)号不属于本平台,无法添加");
    } else if (*code == "7") {
        platform::ui::Banner::showError(kImeiNotANumber);
    } else if (*code == "1") {
        platform::ui::Banner::showError("设备名称中含有特殊符号,请重新输入");
    }
}

void InsterDeviceVC::addInfoPhone() {
    const std::string note = "apple用户" + userid_ + "添加终端名:" + tnTF_->text() + ",sn:" + imeiTF_->text();
    DeviceSoapCall::send(
        "addinfophone",
        SoapParams{{"vip_id", userid_}, {"contents", note}, {"jm", GpsApiClient::jmWithFields({userid_, note})}},
        [](ASIServiceResult& result) {
            const auto parsed = result.xmlParse().soapMessageResultXml("addinfophone");
            // The answer is only logged; a non-string result is dropped without a message.
            if (const auto* text = std::get_if<std::string>(&parsed)) platform::log("addinfophone: " + *text);
        },
        [] { platform::ui::Banner::showError(kNoteFailure); });
}

void InsterDeviceVC::alertView(platform::ui::AlertView& alertView, int buttonIndex) {
    // Only the first button of the bound dialog pops the screen; the notice dialogs just close.
    if (alertView.tag() != kBoundTag || buttonIndex != 0) return;
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace tracker
