/*
 * Stands in for the payment kit. payOrder checks the order's signature with the configured public
 * key, takes a status from the settings, shows a sheet for kSheetTime, then opens the application
 * with a result URL of the order's scheme. That URL returns through processOrderWithPaymentResult,
 * which parses its query and answers the callback stored under the order's trade number, falling
 * back to the caller's callback. pending_ ties each order to its result by trade number. handling_
 * keeps each sheet and its timer alive until the timer fires or the kit is destroyed.
 */
#include "platform/kits/PaymentKitStandin.h"

#include <algorithm>

#include "platform/core/KeyFile.h"
#include "platform/core/Log.h"
#include "platform/core/PercentDecoding.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/crypto/Digest.h"
#include "platform/kits/KitReport.h"

namespace platform::kits {

namespace {

// A value of a query: '+' stands for a space.
std::string unescape(std::string_view text) {
    std::string spaced(text);
    // '+' becomes a space before percent decoding, so an escaped "%2B" still decodes to a literal
    // plus.
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return percentDecoded(spaced);
}

std::string escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Only letters, digits, '-', '_' and '.' pass unchanged. Every other byte becomes "%XY", so a
    // space becomes "%20" and each byte of a UTF-8 character is escaped separately.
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
    // The key must open the text or follow '&', so looking for "fee" does not match inside
    // total_fee="...".
    std::size_t at = order.starts_with(mark) ? 0 : order.find("&" + mark);
    if (at == std::string_view::npos) return {};
    // When the match came from find, the leading '&' is skipped as well.
    at += order[at] == '&' ? mark.size() + 1 : mark.size();
    const auto end = order.find('"', at);
    // A value whose closing quote is missing gives the empty string.
    return end == std::string_view::npos ? std::string() : std::string(order.substr(at, end - at));
}

// What the kit says of each status it gives.
std::string_view memoOf(std::string_view status) {
    // Any other status, the empty one included, gets the failure memo.
    if (status == "9000") return "处理成功";
    if (status == "8000") return "正在处理中";
    if (status == "6001") return "用户中途取消";
    return "订单支付失败";
}

}  // namespace

bool PaymentKitStandin::signatureVerifies(std::string_view orderString, std::string_view publicKeyPem) {
    // Everything before "&sign=\"" is the signed text. Within the substring that starts there,
    // orderValue's find matches at 0 and skips the '&', the key and the quote to reach the value.
    // That value is unescaped and then base64-decoded.
    const auto at = orderString.find("&sign=\"");
    if (at == std::string_view::npos || publicKeyPem.empty()) return false;
    const auto signature = crypto::base64Decode(unescape(orderValue(orderString.substr(at), "sign")));
    return signature && crypto::rsaSha1Verify(publicKeyPem, orderString.substr(0, at), *signature);
}

std::string PaymentKitStandin::statusOf(std::string_view orderString) {
    const auto& config = settings();
    const std::string keyFile = config.value("payment_kit_public_key_file");
    // Each of the three refusals logs its reason and gives "4000".
    if (keyFile.empty()) {
        log("payment kit: payment_kit_public_key_file is not set; the order is refused");
        return "4000";
    }
    const auto key = readKeyFile(keyFile, KeyFileKind::Public);
    if (!key || !crypto::isRsaPublicKey(*key)) {
        log("payment kit: payment_kit_public_key_file holds no public key; the order is refused");
        return "4000";
    }
    // No setting pays an order that was not signed by the merchant.
    if (!signatureVerifies(orderString, *key)) {
        log("payment kit: the order's signature does not verify with the key of payment_kit_public_key_file; "
            "the order is refused");
        return "4000";
    }
    // The settings take no value that is not a status.
    return config.value("payment_kit_outcome");
}

PaymentKitStandin::~PaymentKitStandin() {
    // The timers are invalidated so that no callback runs against the destroyed kit. Callbacks
    // still in pending_ are dropped unanswered.
    for (auto& [sheet, handling] : handling_) {
        handling.timer->invalidate();
        handling.sheet->hide();
    }
}

void PaymentKitStandin::payOrder(const std::string& orderString, const std::string& scheme,
                                 PaymentCallback callback) {
    // The trade number keys pending_. An order without out_trade_no uses the empty key. A second
    // order with the same trade number replaces the first order's callback.
    const std::string tradeNumber = orderValue(orderString, "out_trade_no");
    // What the phone's payment sheet shows; the signature stays off the console.
    const std::string order = "order " + tradeNumber + ", " + orderValue(orderString, "total_fee");
    // The status is fixed at pay time, so changing the setting while the sheet shows does not
    // alter it.
    const std::string status = statusOf(orderString);
    pending_[tradeNumber] = std::move(callback);
    const std::string url = scheme + "://safepay/?resultStatus=" + status + "&memo=" + escape(memoOf(status)) +
                            "&result=" + escape(tradeNumber);
    auto sheet = std::make_shared<ui::KitSheet>("payment", order);
    sheet->show();
    // The sheet pointer serves only as a key into handling_. The sheet is hidden and released
    // before the result URL is opened.
    auto timer = mainLoop().after(kSheetTime, [this, shown = sheet.get(), order, status, url] {
        if (auto done = handling_.find(shown); done != handling_.end()) {
            done->second.sheet->hide();
            handling_.erase(done);
        }
        reportKitAction("payment: " + order + ": " + status);
        // The URL goes to the installed opener or, when none is installed, to the installed kit's
        // processOrderWithPaymentResult.
        openApplicationWithURL(url);
    });
    // Keyed by the sheet's address, which stays unique while the entry holds the sheet.
    handling_.emplace(sheet.get(), Handling{sheet, std::move(timer)});
}

std::optional<PaymentResult> PaymentKitStandin::resultOf(std::string_view url) {
    auto mark = url.find('?');
    if (mark == std::string_view::npos) return std::nullopt;
    std::string_view query = url.substr(mark + 1);
    // Anything after '#' is dropped before the pairs are read.
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    PaymentResult result;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        auto eq = pair.find('=');
        // A pair without '=' is skipped; a repeated key keeps its last value.
        if (eq == std::string_view::npos) continue;
        result[unescape(pair.substr(0, eq))] = unescape(pair.substr(eq + 1));
    }
    if (!result.contains("resultStatus")) return std::nullopt;
    return result;
}

void PaymentKitStandin::processOrderWithPaymentResult(const std::string& url, PaymentCallback callback) {
    auto result = resultOf(url);
    if (!result) return;
    // The "result" field carries the trade number. When it is missing, operator[] inserts an empty
    // value, which matches an order paid without a trade number. The callback is moved out and
    // erased before it runs, so a new order it pays under the same number is kept.
    if (auto order = pending_.find((*result)["result"]); order != pending_.end()) {
        auto orderCallback = std::move(order->second);
        pending_.erase(order);
        if (orderCallback) orderCallback(*result);
        return;
    }
    // A result that matches no pending order goes to the caller's callback, if one was given.
    if (callback) callback(*result);
}

}  // namespace platform::kits
