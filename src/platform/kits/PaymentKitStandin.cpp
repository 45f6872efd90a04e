#include "platform/kits/PaymentKitStandin.h"

#include "platform/core/KeyFile.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/crypto/Digest.h"
#include "platform/kits/KitReport.h"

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

std::string escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
            c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The quoted value of `key` in an order text; empty when absent.
std::string orderValue(std::string_view order, std::string_view key) {
    const std::string mark = std::string(key) + "=\"";
    std::size_t at = order.starts_with(mark) ? 0 : order.find("&" + mark);
    if (at == std::string_view::npos) return {};
    at += order[at] == '&' ? mark.size() + 1 : mark.size();
    const auto end = order.find('"', at);
    return end == std::string_view::npos ? std::string() : std::string(order.substr(at, end - at));
}

std::string publicKey() {
    return readKeyFile(settings().value("payment_kit_public_key_file"), KeyFileKind::Public).value_or("");
}

}  // namespace

bool PaymentKitStandin::signatureVerifies(std::string_view orderString, std::string_view publicKeyPem) {
    const auto at = orderString.find("&sign=\"");
    if (at == std::string_view::npos || publicKeyPem.empty()) return false;
    const auto signature = crypto::base64Decode(unescape(orderValue(orderString.substr(at), "sign")));
    return signature && crypto::rsaSha1Verify(publicKeyPem, orderString.substr(0, at), *signature);
}

void PaymentKitStandin::payOrder(const std::string& orderString, const std::string& scheme,
                                 PaymentCallback callback) {
    const std::string tradeNumber = orderValue(orderString, "out_trade_no");
    // What the phone's payment sheet would show; the signature stays off the console.
    reportKitAction("payment: order " + tradeNumber + ", " + orderValue(orderString, "total_fee"));
    const bool paid = signatureVerifies(orderString, publicKey());
    pending_[tradeNumber] = std::move(callback);
    const std::string url = scheme + "://safepay/?resultStatus=" + (paid ? "9000" : "4000") +
                            "&memo=" + escape(paid ? "处理成功" : "签名错误") + "&result=" + escape(tradeNumber);
    mainLoop().post([url] { openApplicationWithURL(url); });
}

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
    auto result = resultOf(url);
    if (!result) return;
    if (auto order = pending_.find((*result)["result"]); order != pending_.end()) {
        auto orderCallback = std::move(order->second);
        pending_.erase(order);
        if (orderCallback) orderCallback(*result);
        return;
    }
    if (callback) callback(*result);
}

}  // namespace platform::kits
