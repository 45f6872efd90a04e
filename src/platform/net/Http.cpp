/*
 * Provides the transport-independent helpers for headers, URLs and content types, and the
 * process-wide Http accessor. Header names and parameter names are compared without case by
 * lowering copies of both sides. http() asks the seam for the installed transport, giving it a
 * factory for the libcurl transport with default options.
 */
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Seam.h"
#include "platform/net/CurlHttp.h"

namespace platform::net {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) { return lowered(a) == lowered(b); }

constinit Seam<Http> seam;

}  // namespace

// Returns the first matching header's value; later duplicates of the same name are not seen.
std::optional<std::string> headerValue(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return std::nullopt;
}

// Names and values are joined as given: a=1 and b with an empty value give "a=1&b=", and an empty
// list gives an empty string.
std::string queryText(const QueryItems& query) {
    std::string text;
    for (const auto& [name, value] : query) {
        if (!text.empty()) text += '&';
        text += name;
        text += '=';
        text += value;
    }
    return text;
}

std::string fullUrl(const GetRequest& request) {
    if (request.query.empty()) return request.url;
    const char joiner = request.url.find('?') == std::string::npos ? '?' : '&';
    return request.url + joiner + queryText(request.query);
}

// Example: 'Text/XML; Charset="UTF-8"' gives contentType text/xml and charset utf-8. The charset
// is cleared first so one left from earlier never survives, and only the first charset parameter
// counts.
void setContentType(Response& response, std::string_view headerValue) {
    const auto semicolon = headerValue.find(';');
    response.contentType = lowered(trimmed(headerValue.substr(0, semicolon)));
    response.charset.clear();
    if (semicolon == std::string_view::npos) return;
    std::string_view params = headerValue.substr(semicolon + 1);
    while (!params.empty()) {
        const auto end = params.find(';');
        std::string_view param = trimmed(params.substr(0, end));
        params = end == std::string_view::npos ? std::string_view() : params.substr(end + 1);
        const auto equals = param.find('=');
        if (equals == std::string_view::npos || !sameName(trimmed(param.substr(0, equals)), "charset")) continue;
        std::string_view value = trimmed(param.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        response.charset = lowered(value);
        return;
    }
}

// Status is checked before content type, so a 404 with an unacceptable type reports BadStatus;
// contentType is already lower case, and accepted types are compared without case.
std::optional<Error> rejection(const GetRequest& request, const Response& response) {
    if (response.status < 200 || response.status > 299) {
        return Error{FailureKind::BadStatus, "status " + std::to_string(response.status), response.status};
    }
    if (!request.acceptableContentTypes.empty() &&
        std::none_of(request.acceptableContentTypes.begin(), request.acceptableContentTypes.end(),
                     [&](const std::string& type) { return sameName(type, response.contentType); })) {
        return Error{FailureKind::BadContentType, "unacceptable content type " + response.contentType,
                     response.status};
    }
    return std::nullopt;
}

Http& http() {
    return seam.get([] { return std::make_shared<CurlHttp>(); });
}

void installHttp(std::shared_ptr<Http> transport) { seam.install(std::move(transport)); }

}  // namespace platform::net
