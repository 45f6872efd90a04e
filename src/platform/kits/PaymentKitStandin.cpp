#include "platform/kits/PaymentKitStandin.h"

namespace platform::kits {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

}  // namespace

std::optional<PaymentResult> PaymentKitStandin::resultOf(std::string_view url) {
    auto mark = url.find('?');
    if (mark == std::string_view::npos) return std::nullopt;
    std::string_view query = url.substr(mark + 1);
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    PaymentResult result;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        auto eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        result[unescape(pair.substr(0, eq))] = unescape(pair.substr(eq + 1));
    }
    if (!result.contains("resultStatus")) return std::nullopt;
    return result;
}

void PaymentKitStandin::processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) {
    if (auto result = resultOf(url); result && callback) callback(*result);
}

}  // namespace platform::kits
