#pragma once

#include <map>
#include <optional>
#include <string>

namespace tracker {

// The fields of a payment order; `description` renders the order text the payment kit takes.
struct Order {
    std::optional<std::string> partner;
    std::optional<std::string> seller;
    std::optional<std::string> tradeNO;
    std::optional<std::string> productName;
    std::optional<std::string> productDescription;
    std::optional<std::string> amount;
    std::optional<std::string> notifyURL;
    std::optional<std::string> service;
    std::optional<std::string> paymentType;
    std::optional<std::string> inputCharset;
    std::optional<std::string> itBPay;
    std::optional<std::string> showUrl;
    std::optional<std::string> rsaDate;
    std::optional<std::string> appID;
    std::map<std::string, std::string> extraParams;

    // Each set field as key="value", joined by "&", then the extra entries; values go unescaped.
    std::string description() const;
};

}  // namespace tracker
