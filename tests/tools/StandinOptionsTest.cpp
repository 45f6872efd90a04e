/*
 * Drives StandinOptions::parse with command lines split into words and checks both outcomes of its
 * variant. One outcome is a Refusal whose reason text must match in full. The other is the options
 * themselves: port file, rules in the order given, jitter, seed and the help flag. A last test
 * ties the method list the parser checks names against to TrackerService, calling each listed
 * method on both the form route and the SOAP route.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "standin/StandinOptions.h"
#include "standin/TrackerService.h"

namespace tracker::standin {
namespace {

// Splits at each single space, so "--delay selCS=5" gives {"--delay", "selCS=5"}; a trailing space
// adds no empty word, but two spaces in a row give one. The views point into `line`, so the text
// must outlive the result, as the string literals here do.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto space = line.find(' ');
        out.push_back(line.substr(0, space));
        // With no space left the last word has been pushed, so the view is emptied to end the
        // loop; otherwise the space itself is skipped.
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    return out;
}

// A rule for a method the stand-in does not serve would wait for calls that never come: a user
// trying a slow network would see a clean run. Such a line is refused, naming what is wrong, and
// a served method is named only when it is a slip away from the one given.
TEST(StandinOptions, RefusesWhatItCannotActOnNamingIt) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The two --help cases show that help does not excuse a bad option, whichever comes first.
    const Case cases[] = {
        {"--delay selcs=5000", "--delay selcs=5000: the stand-in serves no method selcs; the closest it serves is selCS"},
        {"--hold selCSS#2=10", "--hold selCSS#2=10: the stand-in serves no method selCSS; the closest it serves is selCS"},
        {"--fail comyl=drop", "--fail comyl=drop: the stand-in serves no method comyl; the closest it serves is commYL"},
        {"--port-file p --fail ADDUSERdl=0",
         "--fail ADDUSERdl=0: the stand-in serves no method ADDUSERdl; the closest it serves is AddUserDL"},
        {"--hold getTermnalBySnb=5",
         "--hold getTermnalBySnb=5: the stand-in serves no method getTermnalBySnb; the closest it serves is getTerminalBySnB"},
        {"--delay foo=1", "--delay foo=1: the stand-in serves no method foo"},
        {"--delay 小电驴=5", "--delay 小电驴=5: the stand-in serves no method 小电驴"},
        {"--dealy selCS=5", "unknown option --dealy"},
        {"selCS=5", "unknown option selCS=5"},
        {"--hold selCS=5 --delay", "--delay wants a value"},
        {"--delay selCS", "--delay selCS: no = in it; the form is METHOD[#N]=MS"},
        {"--hold selCS=abc", "--hold selCS=abc: \"abc\" is no number of milliseconds (0 to 4294967295)"},
        {"--fail selCS#0=1", "--fail selCS#0=1: #0 is no call number; the first call is #1"},
        {"--fail selCS=fine", "--fail selCS=fine: \"fine\" is no result code: digits, a minus and digits, or drop"},
        {"--help --bogus", "unknown option --bogus"},
        {"--bogus --help", "unknown option --bogus"},
        {"--port-file a --hold selCS=1 --port-file b", "--port-file b: --port-file is given twice"},
        {"--jitter 5ms", "--jitter 5ms: \"5ms\" is no number of milliseconds (0 to 4294967295)"},
        {"--jitter -5", "--jitter -5: \"-5\" is no number of milliseconds (0 to 4294967295)"},
        {"--jitter 4294967296", "--jitter 4294967296: \"4294967296\" is no number of milliseconds (0 to 4294967295)"},
        {"--jitter 50 --seed x", "--seed x: \"x\" is no seed (0 to 18446744073709551615)"},
        {"--jitter 50 --seed -1", "--seed -1: \"-1\" is no seed (0 to 18446744073709551615)"},
        {"--seed 7", "--seed seeds --jitter, which is not given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = StandinOptions::parse(words(c.line));
        // get_if yields null when parsing accepted the line; the ASSERT ends the test before that
        // null is read.
        const auto* refusal = std::get_if<StandinOptions::Refusal>(&parsed);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->reason, c.reason);
    }
}

TEST(StandinOptions, TakesRulesForServedMethodsOfBothRoutes) {
    const auto parsed =
        StandinOptions::parse(words("--port-file /tmp/port --hold selCS#2=5000 --fail commYL=drop --delay addter=1"));
    const auto* options = std::get_if<StandinOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->portFile, "/tmp/port");
    // Rules keep the order of the command line, whatever option made each, and each method name is
    // kept as written.
    ASSERT_EQ(options->rules.size(), 3u);
    EXPECT_EQ(options->rules[0].method, "selCS");
    EXPECT_EQ(options->rules[1].method, "commYL");
    EXPECT_EQ(options->rules[2].method, "addter");
    EXPECT_FALSE(options->jitter);

    // --seed before --jitter is accepted; the seed only needs --jitter somewhere on the line.
    const auto jittered = StandinOptions::parse(words("--seed 42 --jitter 250"));
    ASSERT_TRUE(std::holds_alternative<StandinOptions>(jittered));
    EXPECT_EQ(std::get<StandinOptions>(jittered).jitter, std::chrono::milliseconds(250));
    EXPECT_EQ(std::get<StandinOptions>(jittered).seed, 42u);
    const auto help = StandinOptions::parse(words("--hold selCS=1 --help"));
    ASSERT_TRUE(std::holds_alternative<StandinOptions>(help));
    EXPECT_TRUE(std::get<StandinOptions>(help).help);
}

// The list options are checked against is the one the service answers: each method in it is
// handled on one of the two routes, none answered as unknown.
TEST(StandinOptions, EveryListedMethodIsAnsweredByTheService) {
    TrackerService service{platform::Secret("key"), "http://tempuri.org/"};
    for (const auto method : TrackerService::methods()) {
        SCOPED_TRACE(std::string(method));
        // The calls carry no parameters or signature, so a known method may still refuse them; the
        // test only needs that the name is not treated as unknown.
        const Reply form = service.answer({"GET", "/gpsAPI.asmx/" + std::string(method), "", {}, ""});
        const Reply soap = service.answer(
            {"POST", "/", "", {}, "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                                    std::string(method) + " xmlns=\"http://tempuri.org/\"/></soap:Body></soap:Envelope>"});
        // Passes when the form route did not answer 404 or the SOAP body does not say "unknown
        // method", so one route knowing the method is enough.
        EXPECT_TRUE(form.status != 404 || soap.body.find("unknown method") == std::string::npos);
    }
}

}  // namespace
}  // namespace tracker::standin
