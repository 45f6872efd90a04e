/*
 * Builds the 280×100 alarm contact content: a phone row and an e-mail row, each a caption beside
 * an entry field with a matching keyboard.
 */
#include "commands/SpeedCell.h"

#include "commands/CommandDialogLayout.h"
#include "platform/ui/Label.h"

namespace tracker {

SpeedCell::SpeedCell() : View(platform::ui::Rect{0, 0, 280, 100}) {
    using platform::ui::Rect;
    addSubview(std::make_shared<platform::ui::Label>(Rect{10, 15, 80, 30}, "手机号码"));
    auto phone = CommandDialogLayout::entryField(*this, Rect{90, 15, 180, 30});
    phone->setKeyboardType(platform::ui::KeyboardType::PhonePad);
    addSubview(std::make_shared<platform::ui::Label>(Rect{10, 55, 80, 30}, "电子邮箱"));
    auto email = CommandDialogLayout::entryField(*this, Rect{90, 55, 180, 30});
    email->setKeyboardType(platform::ui::KeyboardType::EmailAddress);
    // Held weakly, so the accessors return null once the fields are gone.
    phoneLabel_ = phone;
    emailLabel_ = email;
}

}  // namespace tracker
