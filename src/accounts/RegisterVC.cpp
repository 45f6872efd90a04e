/*
 * Drives the registration form: a non-scrolling table whose rows each hold a caption and a text
 * field tagged with the row index. Texts are collected into tempValues by tag when editing ends.
 * The next button maps them onto the name, password, confirmation, phone and, when there is an
 * email row, email members, then validates them. A valid form is sent as the SOAP method in
 * methodName through the account's save sequence. A "True" answer stores the login, sends an
 * "addinfophone" notice and pops to the root screen.
 */
#include "accounts/RegisterVC.h"


#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/ui/Banner.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/ledger/ChangeLedger.h"
#include "service/ledger/WriteMethods.h"
#include "shared/SaveSequence.h"
#include "shared/SharedRecords.h"
#include "shared/StoredLogin.h"
#include "util/AppHelper.h"
#include "service/form/GpsApiClient.h"
#include "util/StringExtensions.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

using platform::ui::Rect;

// Shown on transport failures and on service results that do not report success.
constexpr const char* kNetworkFailure = "加载失败，网络通讯异常";

// An absent text and an empty one both count as missing.
bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

// The default form has four captions, for name, password, confirmation and phone, a plain table
// and the given colour for the next button.
RegisterVC::RegisterVC()
    : RegisterVC(Form{{"账号名称：", "账号密码：", "确认密码：", "联系电话："},
                      platform::ui::TableViewStyle::Plain,
                      false,
                      platform::ui::Color::rgb255(23, 153, 229),
                      true,
                      false}) {}

RegisterVC::RegisterVC(Form form) : form_(std::move(form)) {}

std::optional<std::string> RegisterVC::formTitle() const {
    // Only the two known method names get a title; any other name leaves the title view unset.
    if (methodName_ == "AddUser") return "用户注册";
    if (methodName_ == "AddUserDL") return "新增账户";
    return std::nullopt;
}

void RegisterVC::viewDidLoad() {
    if (auto title = formTitle()) navigationItem().setTitleView(AppHelper::setTitleView(*title));
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        if (platform::ui::screen().systemVersionNumber() >= 7) nav->navigationBar()->setTranslucent(false);
    }

    mainView_ = std::make_shared<platform::ui::View>();
    // The main view first takes the view's frame, and the whole screen instead when the form asks
    // for screen bounds.
    resetMainView();
    if (form_.screenBounds) mainView_->setFrame(platform::ui::screen().bounds());
    mainView_->setBackgroundColor(platform::ui::Color::clear());
    view()->addSubview(mainView_);

    registerTView_ = std::make_shared<platform::ui::TableView>(mainView_->bounds(), form_.style);
    registerTView_->setDataSource(weakSelf<platform::ui::TableViewDataSource>());
    registerTView_->setDelegate(weakSelf<platform::ui::TableViewDelegate>());
    if (form_.style == platform::ui::TableViewStyle::Plain) {
        registerTView_->setTableFooterView(std::make_shared<platform::ui::View>());
    }
    // Scrolling is off, so a row that falls outside the main view's bounds cannot be brought into
    // view.
    registerTView_->setScrollEnabled(false);
    mainView_->addSubview(registerTView_);

    // The next button sits at a fixed y of 350, inset 20 points from each side; its target holds
    // the form weakly.
    nextButton_ = std::make_shared<platform::ui::Button>(Rect{20, 350, view()->frame().width - 40, 44});
    nextButton_->setBackgroundColor(form_.buttonColor);
    nextButton_->setTitle("下一步");
    std::weak_ptr<RegisterVC> weak = std::static_pointer_cast<RegisterVC>(shared_from_this());
    nextButton_->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto me = weak.lock()) me->getRegisterValidate();
    });
    mainView_->addSubview(nextButton_);
}

// Puts the main view back at the origin with the view's size, undoing moveUpOnShortScreen; the
// last row's return key calls it.
void RegisterVC::resetMainView() { mainView_->setFrame({0, 0, view()->frame().width, view()->frame().height}); }

void RegisterVC::moveUpOnShortScreen() {
    // Runs each time a field begins editing, only on a 480-point-high screen and only when the
    // form allows it. The size is kept, and repeated calls leave the view at y = −50.
    if (form_.movesUpOnShortScreen && static_cast<int>(platform::ui::screen().size.height) == 480) {
        auto frame = mainView_->frame();
        frame.x = 0;
        frame.y = -50;
        mainView_->setFrame(frame);
    }
}

// One row per caption in nameList, in a single section.
int RegisterVC::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(form_.nameList.size());
}

// Searches depth first through all nested subviews and returns the first text field, or nullptr
// when there is none; each cell built below holds one.
std::shared_ptr<platform::ui::TextField> RegisterVC::fieldOf(const platform::ui::View& cell) {
    for (const auto& view : cell.subviews()) {
        if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) return field;
        if (auto inner = fieldOf(*view)) return inner;
    }
    return nullptr;
}

std::shared_ptr<platform::ui::TableViewCell> RegisterVC::tableViewCellForRowAtIndexPath(platform::ui::TableView& table,
                                                                                        platform::ui::IndexPath ip) {
    using namespace platform::ui;
    // A reused cell keeps the caption and field it was built with; only the texts, placeholder,
    // secure entry, return key and tag are set per row below.
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kReuseIdentifier);
        auto caption = std::make_shared<Label>(Rect{10, 10, 95, 25});
        caption->setTag(kCaptionTag);
        cell->contentView()->addSubview(caption);
        auto field = std::make_shared<TextField>(Rect{90, 5, 220, 35});
        field->setDelegate(weakSelf<TextFieldDelegate>());
        field->setClearButtonMode(ClearButtonMode::WhileEditing);
        field->setAutocapitalizationType(AutocapitalizationType::None);
        field->setFont(Font::system(13));
        cell->contentView()->addSubview(field);
    }
    const int row = ip.row;
    if (auto caption = std::dynamic_pointer_cast<Label>(cell->viewWithTag(kCaptionTag))) {
        caption->setText(form_.nameList[static_cast<std::size_t>(row)]);
    }
    auto field = fieldOf(*cell);
    // When the reused field is the one being edited, it is forgotten, so getRegisterValidate does
    // not read a field that now shows another row.
    if (field == currentTextField_.lock()) currentTextField_.reset();
    // Placeholders are indexed by row: name, password, confirmation, phone, then email.
    static const std::vector<const char*> placeholders{"字母、数字或汉字组成,长度2~16", "由5~20个字母、数字组成",
                                                        "重新输入密码", "请输入任意手机或者座机号码",
                                                        "请输入电子邮件，用于接收平台信息"};
    field->setPlaceholder(placeholders[static_cast<std::size_t>(row)]);
    // Rows 1 and 2 hide their text; rows 0 to 3 offer Next and row 4 offers Done.
    field->setSecureTextEntry(row == 1 || row == 2);
    field->setReturnKeyType(row < 4 ? ReturnKeyType::Next : ReturnKeyType::Done);
    // The tag is the row index: textFieldDidEndEditing stores the text under it, and
    // getRegisterValidate maps it back to a member.
    field->setTag(row);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

void RegisterVC::textFieldDidBeginEditing(platform::ui::TextField& field) {
    // Needs the field to be owned by a shared_ptr; the form keeps only a weak pointer to it.
    currentTextField_ = std::static_pointer_cast<platform::ui::TextField>(field.shared_from_this());
    moveUpOnShortScreen();
}

// A later edit of the same row replaces the earlier text.
void RegisterVC::textFieldDidEndEditing(platform::ui::TextField& field) { tempValues_[field.tag()] = field.text(); }

bool RegisterVC::textFieldShouldReturn(platform::ui::TextField& field) {
    // Walks up from the field to its enclosing cell. A field outside any cell, or a cell the table
    // has no index path for, just returns true.
    const platform::ui::View* holder = field.superview();
    while (holder && !dynamic_cast<const platform::ui::TableViewCell*>(holder)) holder = holder->superview();
    const auto* cell = dynamic_cast<const platform::ui::TableViewCell*>(holder);
    const auto ip = cell ? registerTView_->indexPathForCell(*cell) : std::nullopt;
    if (!ip) return true;
    // Before the last row, focus moves to the next row's field when the table returns a cell for
    // it. On the last row the field gives up focus and the main view goes back to its place.
    if (ip->row < lastRow()) {
        if (auto next = registerTView_->cellForRowAtIndexPath({0, ip->row + 1})) fieldOf(*next)->becomeFirstResponder();
    } else {
        field.resignFirstResponder();
        resetMainView();
    }
    return true;
}

void RegisterVC::getRegisterValidate() {
    // The field still being edited has not ended editing, so its text is stored directly first.
    if (auto current = currentTextField_.lock()) tempValues_[current->tag()] = current->text();
    // A row with no stored text leaves its member as it was, and row 4 is read only when the form
    // has an email row.
    for (const auto& [row, text] : tempValues_) {
        switch (row) {
            case 0: uname_ = text; break;
            case 1: password_ = text; break;
            case 2: twoPass_ = text; break;
            case 3: phone_ = text; break;
            case 4:
                if (hasEmailRow()) email_ = text;
                break;
            default: break;
        }
    }
    getRegister(uname_, password_, twoPass_, phone_, email_);
}

std::optional<std::string> RegisterVC::checkFailure(const std::optional<std::string>& name,
                                                    const std::optional<std::string>& pass,
                                                    const std::optional<std::string>& twoPass,
                                                    const std::optional<std::string>& phone) {
    // Checks run in a fixed order and the first failure wins: the four emptiness checks, then the
    // name, password and phone patterns, then the password comparison. The name is 2 to 16
    // letters, digits, underscores or CJK characters, not starting or ending with an underscore;
    // the password is 5 to 20 letters, digits or dots. So "abcd" fails its pattern before it is
    // ever compared with the confirmation.
    if (isEmpty(name)) return "账号名称必填";
    if (isEmpty(pass)) return "账号密码必填";
    if (isEmpty(twoPass)) return "确认密码必填";
    if (isEmpty(phone)) return "联系电话必填";
    if (!StringExtensions::matchesWhole(*name, "^(?!_)(?!.*?_$)[a-zA-Z0-9_\\u4e00-\\u9fa5]{2,16}$")) {
        return "您输入的账号名称有误，请重新输入";
    }
    if (!StringExtensions::matchesWhole(*pass, "^[a-zA-Z0-9\\.]{5,20}$")) return "您输入的密码有误，请重新输入";
    // A phone is a 1 followed by 10 digits, or 7 or 8 digits with an optional area code:
    // "0574-83033377" passes as 0, 574, a dash and 8 digits.
    if (!StringExtensions::matchesWhole(*phone, "^(?:(?:1\\d{10})|(?:0(?:10|2[0-57-9]|[3-9]\\d{2})-)?\\d{7,8})$")) {
        return "请输入如:13888888888 或 0574-83033377";
    }
    if (*pass != *twoPass) return "您两次输入的密码不相等，请重新输入";
    return std::nullopt;
}

std::optional<std::string> RegisterVC::emailFailure(const std::optional<std::string>& email) {
    // An empty address gets its own message, while an absent one falls through to the pattern
    // message.
    if (email && email->empty()) return "邮箱地址不能为空！";
    if (!email || !StringExtensions::matchesWhole(*email, "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*")) {
        return "您输入的邮箱地址有误，请重新输入";
    }
    return std::nullopt;
}

void RegisterVC::getRegister(const std::optional<std::string>& name, const std::optional<std::string>& pass,
                             const std::optional<std::string>& twoPass, const std::optional<std::string>& phone,
                             const std::optional<std::string>& email) {
    auto failure = checkFailure(name, pass, twoPass, phone);
    // The email is checked only after the other fields pass and only when the form has an email
    // row; without one, the empty text is sent.
    if (!failure && hasEmailRow()) failure = emailFailure(email);
    if (failure) {
        platform::ui::Banner::showError(*failure);
        return;
    }
    send(*name, *pass, hasEmailRow() ? *email : std::string(), *phone);
}

SoapParams RegisterVC::registerParams(const std::string& name, const std::string& password, const std::string& email,
                                      const std::string& phone, const std::string& ip,
                                      const std::optional<std::string>& parent) {
    // jm is computed over the same values in the order they are listed, using the MD5 digest
    // rather than the password, with the parent added last when present. For "AddUser" there is no
    // parent, so six values go in.
    const std::string digest = SystemUtil::md5(password);
    const std::string domain = platform::settings().value("register_domain");
    SoapParams params{{"username", name}, {"password", digest}, {"email", email},
                      {"tel", phone},     {"domain", domain},   {"ip", ip}};
    std::vector<std::string> subject{name, digest, email, phone, domain, ip};
    if (parent) {
        params.emplace_back("parent", *parent);
        subject.push_back(*parent);
    }
    params.emplace_back("jm", GpsApiClient::jmWithFields(subject));
    return params;
}

void RegisterVC::send(const std::string& name, const std::string& password, const std::string& email,
                      const std::string& phone) {
    // Without a method name nothing is sent.
    if (methodName_.empty()) {
        platform::ui::Banner::showError("用户注册失败！");
        return;
    }
    if (form_.showsWait) AppHelper::showHUD("正在注册，请稍等...");
    std::optional<std::string> parent;
    // An "AddUserDL" add names the stored UserID as its parent, or the empty text when none is
    // stored.
    if (methodName_ == "AddUserDL") parent = platform::preferences().get("UserID").value_or(std::string());
    // Without an IPv4 interface the service gets the empty text.
    const std::string ip = getIPAddress().value_or(std::string());

    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName(methodName_);
    args->setSoapParams(registerParams(name, password, email, phone, ip, parent));
    auto self = std::static_pointer_cast<RegisterVC>(shared_from_this());
    // No overlay covers the form: adds of one account go out one at a time, in the order of the taps.
    SharedRecords::accountSaves(name)->submit(methodName_, WriteMethods::named("account " + name, methodName_),
                                              [self, args, name, password](SaveSequence::Done done) {
                                                  self->sendAdd(args, name, password, std::move(done));
                                              });
}

void RegisterVC::sendAdd(const std::shared_ptr<ASIServiceArgs>& args, const std::string& name,
                         const std::string& password, SaveSequence::Done done) {
    // done is called first on both paths, so the save sequence moves on whatever the answer holds.
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    // The name and password are those of the request, whatever the form holds when it answers.
    auto self = std::static_pointer_cast<RegisterVC>(shared_from_this());
    request->success(
        [self, weakRequest, name, password, done] {
            done();
            AppHelper::removeHUD();
            // The callbacks hold the request weakly: when it is already gone, the wait is removed
            // but nothing else is shown.
            auto request = weakRequest.lock();
            if (!request) return;
            auto result = request->ServiceResult();
            if (!result->success()) {
                platform::ui::Banner::showError(kNetworkFailure);
                return;
            }
            result->xmlParse().setDataSource(result->filterXml());
            // The result is read under the method's own name, and only the text "True" counts as
            // success; any other value or type is a failure.
            const auto answer = result->xmlParse().soapMessageResultXml(self->methodName_);
            const auto* text = std::get_if<std::string>(&answer);
            if (text && *text == "True") {
                self->registered(name, password);
            } else {
                // The name may be taken by an earlier try of this registration.
                ChangeLedger::answerDoneAlready();
                platform::ui::Banner::showError("用户注册失败！");
            }
        },
        [done] {
            done();
            AppHelper::removeHUD();
            platform::ui::Banner::showError(kNetworkFailure);
        });
}

void RegisterVC::registered(const std::string& name, const std::string& password) {
    // The login screen puts the stored login back into its form when remember-me is on. The notice
    // goes out before the pop, and its answer does not affect this screen.
    platform::ui::Banner::showInfo("用户注册成功！");
    saveUserName(name, password);
    addInfoPhone(name);
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

std::optional<std::string> RegisterVC::getIPAddress() {
    // Returns the first non-loopback interface with an IPv4 address, in the order deviceInfo lists
    // them.
    for (const auto& interface : platform::kits::deviceInfo().networkInterfaces()) {
        if (interface.ipv4 && !interface.loopback) return interface.ipv4;
    }
    return std::nullopt;
}

void RegisterVC::addInfoPhone(const std::string& name) {
    // Sends vip_id "0" with the new name in contents, with jm computed over those two values in
    // that order. A successful answer is parsed and nothing is shown; only a transport failure
    // shows a banner.
    const std::string contents = "apple新用户注册:" + name;
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("addinfophone");
    args->setSoapParams(SoapParams{{"vip_id", "0"}, {"contents", contents},
                                   {"jm", GpsApiClient::jmWithFields({"0", contents})}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    request->success(
        [weakRequest] {
            auto request = weakRequest.lock();
            if (!request) return;
            auto result = request->ServiceResult();
            if (!result->success()) return;
            result->xmlParse().setDataSource(result->filterXml());
            result->xmlParse().soapMessageResultXml("addinfophone");
        },
        [] { platform::ui::Banner::showError(kNetworkFailure); });
}

// This is the same StoredLogin store that LogonVC saves to after a login.
void RegisterVC::saveUserName(const std::string& name, const std::string& password) {
    StoredLogin::save(name, password);
}

}  // namespace tracker
