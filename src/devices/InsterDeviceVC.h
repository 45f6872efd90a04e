#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Notification.h"
#include "platform/core/Observation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// Binds a device to the signed-in account by its IMEI and a name, typed or read by the code
// scanner, and tells the service of the addition in an activity note.
class InsterDeviceVC : public platform::ui::ViewController, public platform::ui::AlertViewDelegate {
public:
    static constexpr int kBoundTag = 1005;
    static constexpr int kNoticeTag = 1001;

    void viewDidLoad() override;
    void touchesBegan() override;
    void alertView(platform::ui::AlertView& alertView, int buttonIndex) override;

    // The scanner's hand-over: the code read, under "content".
    void notificationAction(const platform::Notification& notification);
    // "完成": checks the two fields, then sends.
    void getDeviceVaild();
    void scanDevice();
    static bool isValidateAccount(const std::string& name);

    const std::shared_ptr<platform::ui::TextField>& imeiTF() const { return imeiTF_; }
    const std::shared_ptr<platform::ui::TextField>& tnTF() const { return tnTF_; }
    const std::string& userid() const { return userid_; }
    const std::optional<std::string>& accountName() const { return accountName_; }
    const std::optional<std::string>& accountPassword() const { return accountPassword_; }

private:
    void mainViewShow();
    void addScanDevicetname(const std::string& name, const std::string& sn, const std::string& vipID);
    void addDevice(const std::string& sn, const std::string& vipID, const std::string& name);
    void addInfoPhone();
    void showResult(const std::optional<std::string>& code);

    std::shared_ptr<platform::ui::TextField> imeiTF_;
    std::shared_ptr<platform::ui::TextField> tnTF_;
    std::string userid_;
    std::optional<std::string> accountName_;
    std::optional<std::string> accountPassword_;
    platform::Observation deviceMessage_;
};

}  // namespace tracker
