/*
 * Checks three pure helpers of the HTTP layer. setContentType splits a Content-Type header into a
 * lower-cased media type and charset. rejection decides whether a GET answer counts as a failure.
 * headerValue finds a header by name. Each test walks a table of cases under SCOPED_TRACE, so a
 * failing row names its own input.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::net::FailureKind;
using platform::net::GetRequest;
using platform::net::Response;

namespace {

TEST(HttpTest, ContentTypeKeepsTypeAndCharsetApartInLowerCase) {
    struct Case {
        std::string header, type, charset;
    };
    const std::vector<Case> cases = {
        {"text/xml", "text/xml", ""},
        {"Text/HTML; Charset=GB2312", "text/html", "gb2312"},
        {"application/soap+xml; action=\"x\"; charset=\"utf-8\"", "application/soap+xml", "utf-8"},
        {" text/plain ;charset = UTF-8 ", "text/plain", "utf-8"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Response response;
        // Seeding a stale charset shows that setContentType always overwrites it, even with an
        // empty string when the header carries no charset parameter, as in the first and last
        // rows.
        response.charset = "stale";
        platform::net::setContentType(response, c.header);
        EXPECT_EQ(response.contentType, c.type);
        EXPECT_EQ(response.charset, c.charset);
    }
}

TEST(HttpTest, GetAnswerFailsOnStatusFirstThenOnType) {
    const GetRequest form{"http://h/m", {}, {"text/xml", "text/html"}};
    struct Case {
        long status;
        std::string type;
        std::vector<std::string> accepted;
        std::optional<FailureKind> failure;
    };
    // The rows fix the order of checks. A status outside 200..299 gives BadStatus even when the
    // type is also wrong, as in 404 with application/json. A good status with a type missing from
    // the accepted list gives BadContentType. An empty accepted list lets any type through.
    const std::vector<Case> cases = {
        {200, "text/xml", form.acceptableContentTypes, {}},
        {299, "text/html", form.acceptableContentTypes, {}},
        {200, "application/json", form.acceptableContentTypes, FailureKind::BadContentType},
        {200, "", form.acceptableContentTypes, FailureKind::BadContentType},
        {200, "application/json", {}, {}},
        {199, "text/xml", form.acceptableContentTypes, FailureKind::BadStatus},
        {300, "text/xml", form.acceptableContentTypes, FailureKind::BadStatus},
        {404, "application/json", form.acceptableContentTypes, FailureKind::BadStatus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.type);
        Response response;
        response.status = c.status;
        response.contentType = c.type;
        const auto error = platform::net::rejection({"http://h/m", {}, c.accepted}, response);
        // Presence is compared first, so the dereference of c.failure below only runs when a
        // failure was expected.
        ASSERT_EQ(error.has_value(), c.failure.has_value());
        if (error) {
            EXPECT_EQ(error->kind, *c.failure);
            EXPECT_EQ(error->status, c.status);
        }
    }
}

TEST(HttpTest, HeaderLookupIgnoresCaseAndTakesTheFirst) {
    const platform::net::Headers headers = {{"Date", "one"}, {"DATE", "two"}, {"X-Empty", ""}};
    // The two date headers differ only in case, and the lookup returns the first one, "one". An
    // empty value is still found, which keeps it distinct from the nullopt returned for an absent
    // name.
    EXPECT_EQ(platform::net::headerValue(headers, "date"), "one");
    EXPECT_EQ(platform::net::headerValue(headers, "x-empty"), "");
    EXPECT_EQ(platform::net::headerValue(headers, "Host"), std::nullopt);
}

}  // namespace
