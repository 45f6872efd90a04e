/*
 * Renders an Order as the key="value" text handed to the payment kit.
 */
#include "devices/Order.h"

#include <utility>

namespace tracker {

std::string Order::description() const {
    // Keys come in this fixed order. Unset fields are skipped, but a set empty field still gives
    // key="".
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"partner", &partner},          {"seller_id", &seller},        {"out_trade_no", &tradeNO},
        {"subject", &productName},      {"body", &productDescription}, {"total_fee", &amount},
        {"notify_url", &notifyURL},     {"service", &service},         {"payment_type", &paymentType},
        {"_input_charset", &inputCharset}, {"it_b_pay", &itBPay},      {"show_url", &showUrl},
        {"sign_date", &rsaDate},        {"app_id", &appID},
    };
    std::string text;
    const auto append = [&text](const std::string& key, const std::string& value) {
        // Only the first pair has no leading "&": partner P and total_fee 0.01 give
        // partner="P"&total_fee="0.01".
        if (!text.empty()) text += '&';
        text += key + "=\"" + value + '"';
    };
    for (const auto& [key, value] : fields) {
        if (*value) append(key, **value);
    }
    // The extras follow the fixed fields in the map's sorted key order, so a key the fixed fields
    // already used can appear twice.
    for (const auto& [key, value] : extraParams) append(key, value);
    return text;
}

}  // namespace tracker
