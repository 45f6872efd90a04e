/*
 * Turns dialog input and the device record into warning texts, refusals and command type strings
 * for the command dialogs. Every function is static and keeps no state; only passwordRefusal reads
 * beyond its arguments, from the stored login.
 */
#include "commands/CommandDialogRules.h"

#include "shared/StoredLogin.h"

namespace tracker {

std::string CommandDialogRules::oilMessage(const Car& car) {
    // The model check comes first, so this model gets its own warning whatever its speed.
    if (car.get(Car::model) == "ZU02REDAR") return "切断电机的供电将造成车辆无法行驶！";
    const long long speed = car.integer(Car::spe);
    // Speeds 1 to 20 warn and still ask, a speed above 20 is turned away, and 0 or a negative
    // speed gets the plain question.
    if (speed >= 1 && speed <= 20) {
        return "车辆行驶状态下进行停止供油可能会造成不可预知的安全问题,您确认要进行断油操作吗?";
    }
    if (speed > 20) return "当行驶速度超过20km/h操作无效。";
    return "您确认要停止对车辆的供油吗?";
}

std::optional<std::string> CommandDialogRules::passwordRefusal(const std::string& typed) {
    if (typed.empty()) return "请输入密码";
    const auto stored = StoredLogin::password();
    if (!stored || stored->empty() || *stored != typed) return "密码错误";
    return std::nullopt;
}

std::string CommandDialogRules::ownerNumberType(const Car& car) { return car.get(Car::model) == "KV203" ? "SZ203" : "SZ"; }

std::string CommandDialogRules::listenType(const std::string& choice) {
    if (choice == "仅车主号码监听") return "MSONE";
    if (choice == "任意号码监听") return "MSTWO";
    return "GB";
}

std::string CommandDialogRules::listenQuestion(const std::string& current, const std::string& choice) {
    if (current.empty()) return "监听状态将设置为" + choice;
    return "监听状态将从" + current + "切换到" + choice;
}

}  // namespace tracker
