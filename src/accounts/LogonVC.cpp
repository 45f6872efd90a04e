/*
 * Drives the login form: it builds two text fields and two tagged buttons, refills them from
 * StoredLogin when the Check preference is "check", and on login sends the name with the
 * password's MD5. A "1" answer stores the user id, the login, the role and the permission, then
 * asks for the first 20 devices. The device answer becomes Car records that are read into
 * DeviceList, and openEntryScreen picks the screen to push from their count, status and model. The
 * network callbacks hold the screen strongly until they answer, while the button targets hold it
 * weakly.
 */
#include "accounts/LogonVC.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "accounts/HomeVC.h"
#include "accounts/RegisterVC.h"
#include "navigation/Navigation.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/Banner.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "shared/DeviceList.h"
#include "shared/SharedRecords.h"
#include "shared/StoredLogin.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Rect;

// Used by viewDidLoad and again by viewWillAppear, which resets the whole bar each time the screen
// shows.
const Color kBarColor = Color::rgb255(100, 189, 6);
// Shown on transport failures, on login answers other than "0" and "1", and when the login answer
// carries no user id.
constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";

// Status texts of devices that cannot be followed yet.
constexpr std::array<std::string_view, 4> kBlockedStates = {"待机未上线", "设备已过期", "电压不符", "在线未定位"};

// A car with no status text is not blocked; otherwise its text must equal one of kBlockedStates
// exactly, not merely contain it.
bool isBlocked(const Car& car) {
    auto state = car.view(Car::carstate);
    return state && std::find(kBlockedStates.begin(), kBlockedStates.end(), *state) != kBlockedStates.end();
}

// A car without a model is not electric; otherwise the model must equal "ZU02REDAR" exactly or
// contain either of the two other texts anywhere.
bool isElectric(const Car& car) {
    auto model = car.view(Car::model);
    if (!model) return false;
    return *model == "ZU02REDAR" || model->find("RI02D电动车") != std::string_view::npos ||
           model->find("GT02D电动车") != std::string_view::npos;
}

// The loading overlay is dismissed after the banner, so each failure path ends the wait that
// verifyUser started.
void showFailure(const std::string& text) {
    platform::ui::Banner::showError(text);
    platform::ui::GifHud::dismiss();
}

// A name the image store cannot find reaches the views as an empty optional.
std::optional<std::string> image(std::string_view name) { return platform::ui::ImageStore::shared().imageNamed(name); }

// Callers set the delegate and, for the password, secure entry; everything else about the two
// fields is set here.
std::shared_ptr<platform::ui::TextField> formField(Rect frame, const std::string& placeholder) {
    auto field = std::make_shared<platform::ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setAutocorrectionType(platform::ui::AutocorrectionType::No);
    field->setAutocapitalizationType(platform::ui::AutocapitalizationType::None);
    field->setReturnKeyType(platform::ui::ReturnKeyType::Done);
    field->setClearButtonMode(platform::ui::ClearButtonMode::WhileEditing);
    return field;
}

// The tag is what btnClickde switches on, so each button needs a distinct one of the k…Tag values.
std::shared_ptr<platform::ui::Button> formButton(Rect frame, std::string_view imageName, int tag) {
    auto button = std::make_shared<platform::ui::Button>(frame);
    button->setImage(image(imageName));
    button->setTitleColor(Color::white());
    button->setTitleFont(platform::ui::Font::system(18));
    button->setTag(tag);
    return button;
}

}  // namespace

// Needs the screen to be owned by a shared_ptr, because shared_from_this has no owner to share
// otherwise; every callback below is built from it.
std::shared_ptr<LogonVC> LogonVC::self() { return std::static_pointer_cast<LogonVC>(shared_from_this()); }

// mainViewShow must run here, before viewWillAppear, which writes into the fields it creates.
void LogonVC::viewDidLoad() {
    if (auto nav = navigationController()) {
        // Translucency is switched off only on system version 7 and later.
        if (platform::ui::screen().systemVersionNumber() >= 7) nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setBarTintColor(kBarColor);
    }
    platform::ui::GifHud::setGifWithImageName("努力加载小动画@2x.gif");
    mainViewShow();
}

void LogonVC::viewWillAppear(bool /*animated*/) {
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(true);
        auto& bar = *nav->navigationBar();
        bar.setTintColor(Color::white());
        bar.setBarTintColor(kBarColor);
        bar.setTranslucent(false);
        bar.setTitleTextAttributes({Color::white(), platform::ui::Font::system(20), Color::rgb(0, 0, 0, 0.8), {0, 1}});
    }
    // Nobody is signed in here: a registration made now is no account's change.
    ChangeLedger::signedIn({});
    // With remember-me on, both fields take the stored login; with it off only the password is
    // cleared, so a name already typed stays.
    auto& prefs = platform::preferences();
    if (prefs.get("Check") == "check") {
        userNameTF_->setText(StoredLogin::userName().value_or(""));
        passwordTF_->setText(StoredLogin::password().value_or(""));
    } else {
        passwordTF_->setText("");
    }
    // A "YES" Login flag logs in at once with the stored login and is erased right after the
    // request starts, so the automatic login happens on one appearance only.
    if (prefs.get("Login") == "YES") {
        userNameTF_->setText(StoredLogin::userName().value_or(""));
        passwordTF_->setText(StoredLogin::password().value_or(""));
        verifyUser(userNameTF_->text(), passwordTF_->text());
        platform::erasePreference("Login");
    }
}

// Ends editing anywhere in the view, which takes the keyboard away from either field.
void LogonVC::touchesBegan() { view()->endEditing(true); }

// Rows are 280 points wide and centred. On a 320 by 480 screen, left is (320 − 280) / 2 = 20 and
// top is 480 × 0.35 = 168; taller screens start at 0.4 of the height.
void LogonVC::mainViewShow() {
    const auto size = platform::ui::screen().size;
    const double w = size.width;
    const double h = size.height;
    const bool shortScreen = h == 480;
    const double top = h * (shortScreen ? 0.35 : 0.4);
    const double left = (w - 280) / 2;

    view()->addSubview(std::make_shared<platform::ui::ImageView>(
        Rect{0, 0, w, h}, image(shortScreen ? "i4Log.png" : "i5LogTest.png")));

    // The row image takes touches so that taps reach the text field inside it, whose frame is in
    // the row's coordinates.
    auto nameRow = std::make_shared<platform::ui::ImageView>(Rect{left, top, 280, 60}, image("账号"));
    nameRow->setUserInteractionEnabled(true);
    userNameTF_ = formField({92, 5, 180, 53}, "请输入账号");
    userNameTF_->setDelegate(weakSelf<platform::ui::TextFieldDelegate>());
    nameRow->addSubview(userNameTF_);
    view()->addSubview(nameRow);

    auto passwordRow = std::make_shared<platform::ui::ImageView>(Rect{left, top + 60, 280, 60}, image("密码"));
    passwordRow->setUserInteractionEnabled(true);
    passwordTF_ = formField({92, 0, 180, 55}, "请输入密码");
    passwordTF_->setSecureTextEntry(true);
    passwordTF_->setDelegate(weakSelf<platform::ui::TextFieldDelegate>());
    passwordRow->addSubview(passwordTF_);
    view()->addSubview(passwordRow);

    loginBtn_ = formButton({left, top + 130, 280, 55}, "登录45.png", kLoginTag);
    // The gap above the register button grows with the width. At w = 320 the button sits at top +
    // 190, 60 points below the login button's top and 5 below its bottom.
    registerBtn_ = formButton({left, top + 140 + w * 50 / 320, 280, 55}, "注册45.png", kRegisterTag);
    for (const auto& button : {loginBtn_, registerBtn_}) {
        // A weak pointer keeps the button's target from holding the screen alive, so a tap after
        // the screen is gone does nothing.
        std::weak_ptr<LogonVC> weak = self();
        button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control& sender) {
            if (auto screen = weak.lock()) screen->btnClickde(sender);
        });
        view()->addSubview(button);
    }
}

void LogonVC::btnClickde(platform::ui::Control& sender) {
    switch (sender.tag()) {
        case kLoginTag:
            verifyUser(userNameTF_->text(), passwordTF_->text());
            // Check is written as soon as verifyUser returns, which only checks the fields and
            // starts the request.
            platform::writePreference("Check", "check");
            break;
        case kRegisterTag: {
            // RegisterVC needs a method name before it can send; "AddUser" also gives it its
            // title.
            auto registration = std::make_shared<RegisterVC>();
            registration->setMethodName("AddUser");
            if (auto nav = navigationController()) nav->pushViewController(registration, true);
            break;
        }
        case kCheckTag:
            checkButtonClick();
            break;
        default:
            break;
    }
}

void LogonVC::checkButtonClick() {
    // checked is the new state: it is true when Check is not "check" now. For example, with Check
    // absent, checked is true and Check becomes "check".
    const bool checked = platform::preferences().get("Check") != "check";
    if (checked) {
        platform::writePreference("Check", "check");
    } else {
        platform::erasePreference("Check");
    }
    if (checkImg_) checkImg_->setImage(image(checked ? "check_on.png" : "check_off.png"));
}

bool LogonVC::textFieldShouldReturn(platform::ui::TextField& /*field*/) {
    passwordTF_->becomeFirstResponder();
    passwordTF_->resignFirstResponder();
    return true;
}

void LogonVC::verifyUser(const std::string& name, const std::string& pwd) {
    // The name is checked before the password, so with both empty only the name banner shows. The
    // overlay appears only once both pass.
    if (name.empty()) {
        platform::ui::Banner::showError("请输入您的账号");
        return;
    }
    if (pwd.empty()) {
        platform::ui::Banner::showError("请输入您的密码");
        return;
    }
    platform::ui::GifHud::showWithOverlay();
    // The password goes out as its MD5, and the domain comes from the "login_domain" setting.
    GpsApiClient::Params params = {{"username", name},
                                   {"password", SystemUtil::md5(pwd)},
                                   {"domain", platform::settings().value("login_domain")}};
    // The success callback holds the screen strongly, so it lives until the answer; the name and
    // the plain password travel along to be stored.
    auto screen = self();
    GpsApiClient::requestMethod(
        "userLogin", std::move(params),
        [screen, name, pwd](GpsEnvelope envelope) { screen->loginAnswered(envelope, name, pwd); },
        [](platform::net::Error) { showFailure(kNetworkFailure); });
}

void LogonVC::loginAnswered(const GpsEnvelope& envelope, const std::string& name, const std::string& pwd) {
    // "0" means a rejected login. Any other result but "1", including no result at all, is treated
    // as a network failure.
    if (envelope.result() == "0") {
        showFailure("用户名或密码错误！");
        return;
    }
    if (envelope.result() != "1") {
        showFailure(kNetworkFailure);
        return;
    }
    NewUser user;
    // Each item overwrites every field of user, so with several items the last one's values are
    // kept.
    for (const auto& item : envelope.items()) {
        user.result = envelope.result();
        user.vid = item.text("vid");
        user.domain = item.text("domain");
        user.rid = item.text("rid");
        user.isroad = item.text("isroad");
        user.permision = item.text("permision");
        user.wxbd = item.text("wxbd");
    }
    // Without a user id there is nothing to ask the list for.
    if (!user.vid || user.vid->empty()) {
        showFailure(kNetworkFailure);
        return;
    }
    // The account's records outlive its sessions: a save of the session before still goes first.
    SharedRecords::signIn(name);
    // The user id, the login, the role and the permission are all stored before the list request
    // goes out.
    saveUserID(*user.vid);
    saveUserName(name, pwd);
    // An answer without a role leaves none stored, so that an earlier account's role does not stick.
    if (user.rid) {
        saveRID(*user.rid);
    } else {
        platform::erasePreference("RID");
    }
    if (user.permision) {
        savePermision(*user.permision);
    } else {
        platform::erasePreference("Permision");
    }
    requestList(user);
}

void LogonVC::requestList(const NewUser& user) {
    const std::string& vid = *user.vid;
    // Asks for page 0 with 20 devices, order "tname asc" and an empty search; jm is computed from
    // the user id alone.
    GpsApiClient::Params params = {{"vid", vid},     {"count", "20"}, {"page", "0"},
                                   {"order", "tname asc"}, {"search", ""},
                                   {"jm", GpsApiClient::jmWithFields({vid})}};
    auto screen = self();
    // The ticket is taken when the request goes out, not when it answers, and is passed with the
    // cars to DeviceList::read.
    const RecordTicket asked = recordTicket();
    GpsApiClient::requestMethod(
        "selTerList", std::move(params),
        [screen, user, asked](GpsEnvelope envelope) { screen->listAnswered(envelope, user, asked); },
        [](platform::net::Error) { showFailure(kNetworkFailure); });
}

void LogonVC::listAnswered(const GpsEnvelope& envelope, const NewUser& user, RecordTicket asked) {
    // Only "1" builds cars, one per item, and the overlay is dismissed before the next screen is
    // pushed.
    if (envelope.result() == "1") {
        std::vector<std::shared_ptr<Car>> cars;
        cars.reserve(envelope.items().size());
        for (const auto& item : envelope.items()) cars.push_back(Car::carWithItem(item, Car::Answer::list));
        DeviceList::read(cars, asked, Car::Answer::list);
        platform::ui::GifHud::dismiss();
        openEntryScreen(cars, user);
    } else if (envelope.result() == "0") {
        // "0" opens the device list with no cars, and the user id is written again after the push.
        platform::ui::GifHud::dismiss();
        pushHome({}, user);
        saveUserID(*user.vid);
    } else {
        // Any other result is appended to the banner text; when there is no result, nothing is
        // appended.
        showFailure("网络通讯异常,错误" + envelope.result().value_or(""));
    }
}

// With one car, a blocked status wins over an electric model, and a car that is neither opens
// tracking. Several cars open the tab container only when there are at most 5 and all are
// electric, on the first one not blocked: three electric cars whose first is blocked open on the
// second. No cars, more than 5, any non-electric car, or all cars blocked open the device list.
void LogonVC::openEntryScreen(const std::vector<std::shared_ptr<Car>>& cars, const NewUser& user) {
    const auto n = cars.size();
    if (n == 1) {
        const auto& car = cars.front();
        if (isBlocked(*car)) {
            pushHome(cars, user);
        } else if (isElectric(*car)) {
            pushTabBar(car, cars, user);
        } else {
            pushTracking(car, cars, user);
        }
        return;
    }
    const bool allElectric = std::all_of(cars.begin(), cars.end(), [](const auto& car) { return isElectric(*car); });
    // The n == 0 test is needed because all_of is true on an empty list.
    if (n == 0 || n > 5 || !allElectric) {
        pushHome(cars, user);
        return;
    }
    auto open = std::find_if(cars.begin(), cars.end(), [](const auto& car) { return !isBlocked(*car); });
    if (open == cars.end()) {
        pushHome(cars, user);
    } else {
        pushTabBar(*open, cars, user);
    }
}

void LogonVC::pushHome(const std::vector<std::shared_ptr<Car>>& cars, const NewUser& user) {
    auto home = std::make_shared<HomeVC>();
    // The device list gets the user id, wxbd and the cars, which may be empty.
    home->setUserid(*user.vid);
    home->setWxbd(user.wxbd);
    home->setHomeList(cars);
    if (auto nav = navigationController()) nav->pushViewController(home, true);
}

void LogonVC::pushTabBar(const std::shared_ptr<Car>& car, const std::vector<std::shared_ptr<Car>>& cars,
                         const NewUser& user) {
    if (auto nav = navigationController()) {
        // Both the tab container and tracking show the navigation bar that viewWillAppear hid.
        nav->setNavigationBarHidden(false);
        navigation().openTabContainer(nav, {car, cars, *user.vid, 2});
    }
}

void LogonVC::pushTracking(const std::shared_ptr<Car>& car, const std::vector<std::shared_ptr<Car>>& cars,
                           const NewUser& user) {
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        navigation().openTracking(nav, car, {*user.vid, cars, user.wxbd}, "单车追踪");
    }
}

// UserID is also the key RegisterVC reads as the parent of an "AddUserDL" add.
void LogonVC::saveUserID(const std::string& userID) { platform::writePreference("UserID", userID); }

// StoredLogin is what viewWillAppear reads back into the form.
void LogonVC::saveUserName(const std::string& name, const std::string& password) { StoredLogin::save(name, password); }

// loginAnswered erases this key instead when an answer has no role; Permision is handled the same
// way.
void LogonVC::saveRID(const std::string& rid) { platform::writePreference("RID", rid); }

void LogonVC::savePermision(const std::string& permision) { platform::writePreference("Permision", permision); }

}  // namespace tracker
