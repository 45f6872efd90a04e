#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/soap/ASIServiceArgs.h"
#include "shared/SaveSequence.h"

namespace tracker {

// Registers a new account ("AddUser") or an added account of a signed-in user ("AddUserDL"):
// a form of four rows (name, password, confirmation, phone) and "下一步", which checks the texts
// in a fixed order and sends the method over the SOAP route.
class RegisterVC : public platform::ui::ViewController,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate,
                   public platform::ui::TextFieldDelegate {
public:
    static constexpr const char* kReuseIdentifier = "RegisterCell";
    static constexpr int kCaptionTag = 4095;

    RegisterVC();

    void setMethodName(std::string methodName) { methodName_ = std::move(methodName); }
    const std::string& methodName() const { return methodName_; }

    void viewDidLoad() override;

    // "下一步": stores the field being edited, copies the rows and checks and sends them.
    void getRegisterValidate();
    // Checks in order; the first failure shows its text and nothing is sent.
    void getRegister(const std::optional<std::string>& name, const std::optional<std::string>& pass,
                     const std::optional<std::string>& twoPass, const std::optional<std::string>& phone,
                     const std::optional<std::string>& email);
    // The text of the first failing check of the four rows, or none when they pass.
    static std::optional<std::string> checkFailure(const std::optional<std::string>& name,
                                                   const std::optional<std::string>& pass,
                                                   const std::optional<std::string>& twoPass,
                                                   const std::optional<std::string>& phone);
    // The same for the e-mail row of the second form.
    static std::optional<std::string> emailFailure(const std::optional<std::string>& email);
    // The parameters of the registration, `jm` last. `parent` only for a sub-account.
    static SoapParams registerParams(const std::string& name, const std::string& password, const std::string& email,
                                     const std::string& phone, const std::string& ip,
                                     const std::optional<std::string>& parent);

    // The dotted address of the first non-loopback interface with an IPv4 address, or none.
    static std::optional<std::string> getIPAddress();
    // Tells the service of the new account; the answer is not used.
    static void addInfoPhone(const std::string& name);
    // The remembered login: the name in the preferences, the password in the keychain.
    static void saveUserName(const std::string& name, const std::string& password);

    const std::shared_ptr<platform::ui::TableView>& registerTView() const { return registerTView_; }
    const std::shared_ptr<platform::ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<platform::ui::Button>& nextButton() const { return nextButton_; }

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView&,
                                                                                platform::ui::IndexPath ip) override;
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    void textFieldDidEndEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

protected:
    // What the second form changes.
    struct Form {
        std::vector<std::string> nameList;
        platform::ui::TableViewStyle style;
        bool screenBounds;  // the form takes the main screen's bounds, not the view's
        platform::ui::Color buttonColor;
        bool showsWait;
        bool movesUpOnShortScreen;
    };
    explicit RegisterVC(Form form);

    virtual std::optional<std::string> formTitle() const;
    // The account was created with this name and password.
    virtual void registered(const std::string& name, const std::string& password);

private:
    bool hasEmailRow() const { return form_.nameList.size() > 4; }
    int lastRow() const { return static_cast<int>(form_.nameList.size()) - 1; }
    void resetMainView();
    void moveUpOnShortScreen();
    void send(const std::string& name, const std::string& password, const std::string& email, const std::string& phone);
    // Sends the add of the account `name`; `done` once its answer or failure is in.
    void sendAdd(const std::shared_ptr<ASIServiceArgs>& args, const std::string& name, const std::string& password,
                 SaveSequence::Done done);
    static std::shared_ptr<platform::ui::TextField> fieldOf(const platform::ui::View& cell);

    Form form_;
    std::string methodName_;
    std::map<int, std::string> tempValues_;
    std::optional<std::string> uname_;
    std::optional<std::string> password_;
    std::optional<std::string> twoPass_;
    std::optional<std::string> phone_;
    std::optional<std::string> email_;
    std::weak_ptr<platform::ui::TextField> currentTextField_;
    std::shared_ptr<platform::ui::View> mainView_;
    std::shared_ptr<platform::ui::TableView> registerTView_;
    std::shared_ptr<platform::ui::Button> nextButton_;
};

}  // namespace tracker
