/*
 * Issues form-route GET calls. Parameters are sorted and percent-escaped into the query, and an
 * answer is accepted only with a 2xx status and a listed content type; its body is parsed into a
 * GpsEnvelope for the success callback. Each call is recorded in a LedgerWrite made before
 * sending. Every failure goes through that write before the caller's failure callback runs. A
 * parsed answer is marked taken or refused by WriteMethods::takes, and success runs within that
 * marking.
 */
#include "service/form/GpsApiClient.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/net/AnswerIntake.h"
#include "service/ledger/LedgerWrite.h"
#include "util/ServiceSettings.h"
#include "util/StringExtensions.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

// The content type is compared as a whole string against the list, so it has to equal one entry
// exactly.
bool accepted(const platform::net::Response& response) {
    const auto& types = GpsApiClient::acceptableContentTypes();
    return response.status >= 200 && response.status <= 299 &&
           std::find(types.begin(), types.end(), response.contentType) != types.end();
}

}  // namespace

const std::vector<std::string>& GpsApiClient::acceptableContentTypes() {
    static const std::vector<std::string> types = {"text/text", "text/plain", "text/xml",
                                                   "text/html", "application/soap+xml", "text/css"};
    return types;
}

std::string GpsApiClient::escape(std::string_view text, bool isName) {
    // Names keep square brackets unescaped as well, so a name like "ids[]" goes out unchanged.
    return StringExtensions::percentEscaped(text, isName ? "-_.~[]" : "-_.~");
}

GpsApiClient::Params GpsApiClient::query(Params params) {
    // Sorting happens before escaping, so the order follows the raw names, not their escaped
    // forms.
    std::stable_sort(params.begin(), params.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [name, value] : params) {
        name = escape(name, true);
        value = escape(value, false);
    }
    return params;
}

std::string GpsApiClient::jmWithFields(const std::vector<std::string>& fields) {
    std::string subject;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) subject += '&';
        subject += fields[i];
    }
    // The salt is appended even with no fields: an empty list hashes "&" followed by the salt.
    subject += '&';
    subject += ServiceSettings::webKey().reveal();
    return SystemUtil::sha1(subject);
}

void GpsApiClient::requestMethod(const std::string& method, Params params, Success success, Failure failure) {
    // The trace names the method only: queries hold password digests, bodies hold account data.
    platform::log("======异步请求开始====== " + method);
    // The write records the unescaped parameters, before they are moved into the query.
    const LedgerWrite write(method, params);
    platform::net::GetRequest request{ServiceSettings::formBaseURL() + method, query(std::move(params)),
                                      acceptableContentTypes()};
    // Transport errors and answers that cannot be taken share this path, so the write handles the
    // error before the caller's failure callback runs.
    const auto failed = [write, failure](platform::net::Error error) {
        write.failed(error, [&] { failure(std::move(error)); });
    };
    platform::net::http().get(
        std::move(request),
        [method, write, success, failure, failed](platform::net::Response response) {
            if (!accepted(response)) {
                // A 2xx answer with an unlisted type is a content-type failure, and anything else
                // is a status failure; for example, 404 gives BadStatus carrying 404.
                bool statusOk = response.status >= 200 && response.status <= 299;
                platform::net::Error error{statusOk ? platform::net::FailureKind::BadContentType
                                                    : platform::net::FailureKind::BadStatus,
                                           statusOk ? "unacceptable content type" : "bad status", response.status};
                // A rejected answer is recorded as lost before the caller's failure callback runs.
                write.answered(Change::Outcome::lost, [&] { failure(std::move(error)); });
                return;
            }
            std::optional<GpsEnvelope> envelope;
            platform::net::takeAnswer([&] { envelope = GpsEnvelope::parse(response.body); }, failed);
            // A body that could not be taken has already gone through failed, so nothing more runs
            // for it here.
            if (!envelope) return;
            // The answer's bytes are not held while its records are made.
            std::string().swap(response.body);
            const auto outcome =
                WriteMethods::takes(method, envelope->result()) ? Change::Outcome::taken : Change::Outcome::refused;
            // Records that cannot be made fail the answer within the write's change, which stays the
            // current one only while the answer runs.
            write.answered(outcome, [&] { platform::net::takeAnswer([&] { success(std::move(*envelope)); }, failed); });
        },
        failed);
}

}  // namespace tracker
