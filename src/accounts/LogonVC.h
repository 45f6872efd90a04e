#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"
#include "service/records/NewUser.h"
#include "shared/ValueRecord.h"

namespace tracker {

// The login screen, root of the navigation stack for the whole run. It logs in with
// "userLogin", fetches the first page of devices with "selTerList" and opens the device list,
// the tab container or the tracking screen by the number, status and model of the devices.
class LogonVC : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
public:
    static constexpr int kLoginTag = 1;
    static constexpr int kRegisterTag = 2;
    // The remember-me toggle; the form has no such button.
    static constexpr int kCheckTag = 3;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan() override;

    // Builds the form.
    void mainViewShow();
    // The action of both buttons, by the sender's tag.
    void btnClickde(platform::ui::Control& sender);
    // Checks both texts and sends "userLogin".
    void verifyUser(const std::string& name, const std::string& pwd);

    void saveUserID(const std::string& userID);
    void saveUserName(const std::string& name, const std::string& password);
    void saveRID(const std::string& rid);
    void savePermision(const std::string& permision);

    // Flips the remembered login on or off and shows its tick in checkImg, when there is one.
    void checkButtonClick();

    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    const std::shared_ptr<platform::ui::TextField>& userNameTF() const { return userNameTF_; }
    const std::shared_ptr<platform::ui::TextField>& passwordTF() const { return passwordTF_; }
    const std::shared_ptr<platform::ui::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<platform::ui::Button>& registerBtn() const { return registerBtn_; }
    // The form creates neither remember-me view; they stay empty unless one is handed in.
    const std::shared_ptr<platform::ui::Button>& checkBtn() const { return checkBtn_; }
    const std::shared_ptr<platform::ui::ImageView>& checkImg() const { return checkImg_; }
    void setCheckImg(std::shared_ptr<platform::ui::ImageView> checkImg) { checkImg_ = std::move(checkImg); }

private:
    void loginAnswered(const GpsEnvelope& envelope, const std::string& name, const std::string& pwd);
    void requestList(const NewUser& user);
    void listAnswered(const GpsEnvelope& envelope, const NewUser& user, RecordTicket asked);
    void openEntryScreen(const std::vector<std::shared_ptr<Car>>& cars, const NewUser& user);
    void pushHome(const std::vector<std::shared_ptr<Car>>& cars, const NewUser& user);
    void pushTabBar(const std::shared_ptr<Car>& car, const std::vector<std::shared_ptr<Car>>& cars, const NewUser& user);
    void pushTracking(const std::shared_ptr<Car>& car, const std::vector<std::shared_ptr<Car>>& cars,
                      const NewUser& user);
    std::shared_ptr<LogonVC> self();

    std::shared_ptr<platform::ui::TextField> userNameTF_;
    std::shared_ptr<platform::ui::TextField> passwordTF_;
    std::shared_ptr<platform::ui::Button> loginBtn_;
    std::shared_ptr<platform::ui::Button> registerBtn_;
    std::shared_ptr<platform::ui::Button> checkBtn_;
    std::shared_ptr<platform::ui::ImageView> checkImg_;
};

}  // namespace tracker
