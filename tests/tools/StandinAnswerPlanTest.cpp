#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "StandinServiceFixture.h"
#include "service/form/GpsApiClient.h"
#include "standin/AnswerPlan.h"
#include "standin/AnswerRule.h"
#include "standin/RequestJitter.h"

namespace tracker::testing {
namespace {

using standin::AnswerRule;
using standin::Moment;

// A value not of its option's form is refused naming the part at fault, so that a user sees what
// to mend; a result code is only what the service could answer.
TEST(StandinAnswerRule, ReadsTheCommandLineOptions) {
    // rule holds either the AnswerRule expected from a good value or the exact refusal text
    // expected from a bad one. The variant's index says which.
    struct Case {
        const char* option;
        const char* value;
        std::variant<AnswerRule, std::string> rule;
    };
    const auto rule = [](std::string method, std::size_t call, AnswerRule::Action action, Moment moment, int ms,
                         std::string code) {
        // The fields are given in AnswerRule's declaration order.
        return AnswerRule{std::move(method), call, action, moment, std::chrono::milliseconds(ms), std::move(code)};
    };
    using enum AnswerRule::Action;
    // --delay waits before handling and --hold waits after it. --fail answers with a code before
    // handling, or drops the call when given "drop". A value without #N gives call 0, which the
    // option itself can never ask for since "#0" is refused. "Drop" must be lowercase, and
    // 4294967296 is one past the largest wait the message allows.
    const Case cases[] = {
        {"--delay", "selCS=1500", rule("selCS", 0, Wait, Moment::BeforeHandling, 1500, "")},
        {"--hold", "selCS#2=0", rule("selCS", 2, Wait, Moment::AfterHandling, 0, "")},
        {"--fail", "upOrAddCS#3=500", rule("upOrAddCS", 3, Answer, Moment::BeforeHandling, 0, "500")},
        {"--fail", "getTerminalBySnB=-1", rule("getTerminalBySnB", 0, Answer, Moment::BeforeHandling, 0, "-1")},
        {"--fail", "commYL=drop", rule("commYL", 0, Drop, Moment::BeforeHandling, 0, "")},
        {"--hold", "selCS", "no = in it; the form is METHOD[#N]=MS"},
        {"--hold", "=100", "the method is missing; the form is METHOD[#N]=MS"},
        {"--hold", "selCS#0=100", "#0 is no call number; the first call is #1"},
        {"--hold", "selCS#x=100", "#x is no call number; the first call is #1"},
        {"--hold", "selCS=abc", "\"abc\" is no number of milliseconds (0 to 4294967295)"},
        {"--delay", "selCS=-5", "\"-5\" is no number of milliseconds (0 to 4294967295)"},
        {"--delay", "selCS=1.5", "\"1.5\" is no number of milliseconds (0 to 4294967295)"},
        {"--delay", "selCS=4294967296", "\"4294967296\" is no number of milliseconds (0 to 4294967295)"},
        {"--fail", "selCS=", "\"\" is no result code: digits, a minus and digits, or drop"},
        {"--fail", "selCS=ok", "\"ok\" is no result code: digits, a minus and digits, or drop"},
        {"--fail", "selCS=-", "\"-\" is no result code: digits, a minus and digits, or drop"},
        {"--fail", "selCS=1 ", "\"1 \" is no result code: digits, a minus and digits, or drop"},
        {"--fail", "selCS=Drop", "\"Drop\" is no result code: digits, a minus and digits, or drop"},
        {"--fail", "selCS", "no = in it; the form is METHOD[#N]=CODE or METHOD[#N]=drop"},
        {"--drop", "selCS=1", "no such option --drop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const auto parsed = AnswerRule::fromOption(c.option, c.value);
        // Checking the index first stops the case before std::get is used on the wrong
        // alternative.
        ASSERT_EQ(parsed.index(), c.rule.index());
        if (const auto* fault = std::get_if<std::string>(&parsed)) {
            EXPECT_EQ(*fault, std::get<std::string>(c.rule));
            continue;
        }
        const auto& got = std::get<AnswerRule>(parsed);
        const auto& wanted = std::get<AnswerRule>(c.rule);
        EXPECT_EQ(got.method, wanted.method);
        EXPECT_EQ(got.call, wanted.call);
        EXPECT_EQ(got.action, wanted.action);
        // Only waits have a moment worth comparing; for Answer and Drop rules the parsed moment is
        // not checked.
        if (got.action == Wait) {
            EXPECT_EQ(got.moment, wanted.moment);
        }
        EXPECT_EQ(got.wait, wanted.wait);
        EXPECT_EQ(got.code, wanted.code);
    }
}

TEST(StandinRequestJitter, AWaitIsFixedBySeedMethodAndCallAndStaysWithinTheMost) {
    // 300 ms is the most any wait may be, and 7 is the seed.
    const standin::RequestJitter jitter(std::chrono::milliseconds(300), 7);
    std::set<long long> waits;
    for (const char* method : {"upWL", "upBtnWL", "selWL"}) {
        for (std::size_t call = 1; call <= 20; ++call) {
            const auto wait = jitter.wait(method, call);
            // A second jitter built with the same seed gives the same wait for the same method and
            // call, so the wait depends on nothing but these inputs.
            EXPECT_EQ(wait, standin::RequestJitter(std::chrono::milliseconds(300), 7).wait(method, call));
            EXPECT_GE(wait.count(), 0);
            EXPECT_LE(wait.count(), 300);
            waits.insert(wait.count());
        }
    }
    // The three methods with 20 calls each give 60 waits, and more than 40 of them must be
    // distinct values.
    EXPECT_GT(waits.size(), 40u) << "spread over the range";
    int differ = 0;
    for (std::size_t call = 1; call <= 20; ++call) {
        if (jitter.wait("upWL", call) != standin::RequestJitter(std::chrono::milliseconds(300), 8).wait("upWL", call)) {
            ++differ;
        }
    }
    // With seed 8, more than 15 of the 20 upWL waits must differ from those with seed 7.
    EXPECT_GT(differ, 15) << "another seed, other waits";
    // A most of zero leaves no room, so every wait is zero.
    EXPECT_EQ(standin::RequestJitter(std::chrono::milliseconds(0), 7).wait("upWL", 1).count(), 0);
}

// Only the methods it serves are counted: a call may name anything, 60 KB names too, and none of
// them may cost memory for the stand-in's whole life.
TEST(StandinAnswerPlan, CountsOnlyTheCallsOfMethodsItServes) {
    // This plan serves only selCS. A 60 KB name and the lowercase "selcs" both get number 0,
    // meaning they are not counted, while selCS calls are numbered from 1.
    standin::AnswerPlan plan({"selCS"});
    for (char letter = 'a'; letter < 'e'; ++letter) {
        EXPECT_EQ(plan.arrive(std::string(60 * 1024, letter)).number, 0u);
        EXPECT_EQ(plan.arrive("selcs").number, 0u);
    }
    EXPECT_EQ(plan.arrive("selCS").number, 1u);
    EXPECT_EQ(plan.arrive("selCS").number, 2u);
}

// Calls of the stand-in through the program's form route and transport, its answers held back,
// failed or dropped as a test asks.
class StandinAnswerPlanTest : public StandinServiceFixture {
protected:
    static constexpr const char* kSn = "868120001000003";  // 小电驴, t_id 3

    using Outcome = std::variant<GpsEnvelope, platform::net::Error>;

    // Sends a call; its outcome is filled in once its callback has run.
    std::shared_ptr<std::optional<Outcome>> start(const std::string& method, GpsApiClient::Params params) {
        // The outcome is shared with both callbacks, which may run after start has returned, so it
        // must outlive this frame.
        auto outcome = std::make_shared<std::optional<Outcome>>();
        GpsApiClient::requestMethod(
            method, std::move(params), [outcome](GpsEnvelope answer) { *outcome = std::move(answer); },
            [outcome](platform::net::Error error) { *outcome = std::move(error); });
        return outcome;
    }
    Outcome finish(const std::shared_ptr<std::optional<Outcome>>& outcome) {
        EXPECT_TRUE(runUntil([&] { return outcome->has_value(); }));
        // If the loop gives up before the outcome arrives, finish yields a default GpsEnvelope.
        // The EXPECT has already marked the test as failed.
        return outcome->value_or(GpsEnvelope());
    }
    static std::string resultOf(const Outcome& outcome) {
        const auto* answer = std::get_if<GpsEnvelope>(&outcome);
        // "(failed)" marks a transport error and "(none)" an answer with no result.
        return answer ? answer->result().value_or("(none)") : "(failed)";
    }

    GpsApiClient::Params read() const {
        // jm is built from the sn for reads and from the t_id for saves, matching the subjects the
        // service checks.
        return {{"sn", kSn}, {"t_id", "3"}, {"jm", GpsApiClient::jmWithFields({kSn})}};
    }
    // `iscs` "0" adds the device's alarm record, "1" updates it.
    static GpsApiClient::Params save(const std::string& speed, const std::string& iscs = "0") {
        // Saves default to iscs "0", an add, which succeeds only while the device has no speed
        // record.
        return {{"t_id", "3"}, {"iscs", iscs}, {"aco", "1"}, {"spe", speed}, {"jm", GpsApiClient::jmWithFields({"3"})}};
    }
    std::size_t callsOf(const std::string& method) const {
        // Counts every request the server recorded for the method's path, including calls it
        // dropped or held.
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const auto& r) { return r.path == "/gpsAPI.asmx/" + method; });
    }
};

// A read whose answer comes after a later save's: held after handling it tells the state from
// before the save; held before handling, the state after it.
TEST_F(StandinAnswerPlanTest, AHeldReadAnswersTheStateOfTheMomentItWasHeldAt) {
    for (const Moment moment : {Moment::AfterHandling, Moment::BeforeHandling}) {
        const bool after = moment == Moment::AfterHandling;
        SCOPED_TRACE(after ? "held after handling" : "held before handling");
        // Each pass stores a different speed, so the second pass cannot pass on the value left by
        // the first.
        const std::string speed = after ? "60" : "70";
        // Gives "0" in the first pass, when no record exists, and "1" in the second.
        const std::string before = resultOf(finish(start("selCS", read())));

        auto gate = holdNext("selCS", moment);
        auto heldRead = start("selCS", read());
        ASSERT_TRUE(runUntilHeld(*gate));
        // The read's result doubles as the iscs flag: "0" adds when nothing is stored and "1"
        // updates the record the first pass left, so the save is never refused.
        EXPECT_EQ(resultOf(finish(start("upOrAddCS", save(speed, before)))), "1");
        EXPECT_FALSE(heldRead->has_value()) << "answered before the gate was released";

        gate->release();
        const Outcome late = finish(heldRead);
        const auto* answer = std::get_if<GpsEnvelope>(&late);
        ASSERT_TRUE(answer);
        // A read held after handling was answered from the state before the save, which is "0" in
        // the first pass. A read held before handling runs after the save and sees the new speed.
        if (after) {
            EXPECT_EQ(answer->result(), before) << "the state before the save";
        } else {
            ASSERT_EQ(answer->result(), "1");
            EXPECT_EQ(answer->items().back().text("spe"), speed) << "the state after the save";
        }
    }
}

TEST_F(StandinAnswerPlanTest, AFailCodeAnswersInPlaceOfHandlingTheCall) {
    // The lock is taken both inside the report callback and before the test reads notes.
    std::mutex mutex;
    std::vector<std::string> notes;
    service.answers().reportTo([&](const std::string& note) {
        std::lock_guard lock(mutex);
        notes.push_back(note);
    });
    // "#1" limits the failure to the first upOrAddCS call.
    answerAs("--fail", "upOrAddCS#1=500");
    EXPECT_EQ(resultOf(finish(start("upOrAddCS", save("80")))), "500");
    // The failed call was never handled, so the read still finds no record.
    EXPECT_EQ(resultOf(finish(start("selCS", read()))), "0") << "nothing was saved";
    EXPECT_EQ(resultOf(finish(start("upOrAddCS", save("80")))), "1") << "only the first call fails";
    EXPECT_EQ(resultOf(finish(start("selCS", read()))), "1");
    {
        std::lock_guard lock(mutex);
        // Exactly one note is expected, since the second save was handled normally.
        EXPECT_EQ(notes, std::vector<std::string>{"upOrAddCS call 1: answered 500 without handling"});
    }

    // A SOAP method answers the code as its result.
    answerAs("--fail", "getTerminalBySnB=7");
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getTerminalBySnB "
        "xmlns=\"http://tempuri.org/\"><sn>" +
        std::string(kSn) + "</sn><jm>x</jm></getTerminalBySnB></soap:Body></soap:Envelope>";
    // The request goes straight to service.answer with no transport. The code 7 comes back as the
    // method's Result element in a 200 reply.
    const auto reply = service.answer({"POST", "/", "", {}, envelope});
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("<getTerminalBySnBResult>7</getTerminalBySnBResult>"), std::string::npos) << reply.body;
}

// A dropped call was handled, its connection closed unanswered: the caller fails, and the call
// reached the service once though the connection it went out on had served an answer before.
TEST_F(StandinAnswerPlanTest, ADroppedCallFailsTheCallerAndReachesTheServiceOnce) {
    answerAs("--fail", "upOrAddCS=drop");
    answerAs("--fail", "commYL=drop");
    // The read answers "0" because nothing has been saved yet.
    EXPECT_EQ(resultOf(finish(start("selCS", read()))), "0");

    const Outcome dropped = finish(start("upOrAddCS", save("90")));
    ASSERT_TRUE(std::holds_alternative<platform::net::Error>(dropped));
    EXPECT_EQ(std::get<platform::net::Error>(dropped).kind, platform::net::FailureKind::ConnectionClosed);
    // The drop is not retried, so the server sees the save once.
    EXPECT_EQ(callsOf("upOrAddCS"), 1u);
    const Outcome stored = finish(start("selCS", read()));
    ASSERT_EQ(resultOf(stored), "1") << "handled before the drop";
    EXPECT_EQ(std::get<GpsEnvelope>(stored).items().back().text("spe"), "90");

    // commYL is dropped as well, and its caller also gets an error.
    const Outcome cut = finish(start("commYL", {{"sn", kSn}, {"type", "DY"}, {"jm", GpsApiClient::jmWithFields({kSn})}}));
    EXPECT_TRUE(std::holds_alternative<platform::net::Error>(cut));
    EXPECT_EQ(callsOf("commYL"), 1u);
}

// Two saves let through together under jitter: the one whose call waits longer changes the state
// last, though it was let through first. Gates hold both until both have come, so that their waits
// start together however late the second arrives.
TEST_F(StandinAnswerPlanTest, UnderJitterTwoSavesLetThroughTogetherChangeTheStateInTheOrderOfTheirWaits) {
    // This first save adds the record, so every later save here updates it with iscs "1".
    EXPECT_EQ(resultOf(finish(start("upOrAddCS", save("50")))), "1");
    // Seeds are searched until the two waits differ by at least 60 of the most 120 ms in the
    // wanted direction. The order then comes from the jitter and not from timing noise.
    constexpr std::chrono::milliseconds kMost(120);
    for (const bool firstLast : {true, false}) {
        SCOPED_TRACE(firstLast ? "the first save waits longer" : "the second save waits longer");
        // The number the plan will give the first of the two saves: one past the upOrAddCS calls
        // the server has seen so far.
        const std::size_t next = callsOf("upOrAddCS") + 1;
        std::uint64_t seed = 1;
        const auto apart = [&](std::uint64_t s) {
            const standin::RequestJitter jitter(kMost, s);
            const auto first = jitter.wait("upOrAddCS", next), second = jitter.wait("upOrAddCS", next + 1);
            return (firstLast ? first - second : second - first) >= std::chrono::milliseconds(60);
        };
        while (!apart(seed)) ++seed;
        // From here on, every upOrAddCS call waits as this seed decides.
        service.answers().jitter(standin::RequestJitter(kMost, seed));
        const auto firstGate = holdNext("upOrAddCS", Moment::BeforeHandling);
        auto first = start("upOrAddCS", save("60", "1"));
        ASSERT_TRUE(runUntilHeld(*firstGate));
        const auto secondGate = holdNext("upOrAddCS", Moment::BeforeHandling);
        auto second = start("upOrAddCS", save("70", "1"));
        ASSERT_TRUE(runUntilHeld(*secondGate));
        (firstLast ? firstGate : secondGate)->release();
        (firstLast ? secondGate : firstGate)->release();
        EXPECT_EQ(resultOf(finish(first)), "1");
        EXPECT_EQ(resultOf(finish(second)), "1");
        // The save released first but waiting longer writes last, so its speed is the one kept.
        EXPECT_EQ(service.alarmsOf("3").spe, firstLast ? "60" : "70");
        // With the jitter back at zero, the extra save resets spe to 50. It also raises the call
        // count, so the next pass works out next anew.
        service.answers().jitter(standin::RequestJitter(std::chrono::milliseconds(0), 0));
        EXPECT_EQ(resultOf(finish(start("upOrAddCS", save("50", "1")))), "1");
    }
}

// Stopping the service lets go of every call it holds, by a gate or for a time: their callers
// fail at once.
TEST_F(StandinAnswerPlanTest, StoppingEndsEveryHold) {
    // The timed hold keeps every held read far longer than the test runs, so only stopping the
    // server can end it.
    answerAs("--hold", "selCS=600000");
    auto gate = holdNext("selCS", Moment::BeforeHandling);
    auto gated = start("selCS", read());
    ASSERT_TRUE(runUntilHeld(*gate));
    auto held = start("selCS", read());
    // Waits until the server has seen the second read, which is then held by the timer rather than
    // by the gate.
    ASSERT_TRUE(runUntil([&] { return callsOf("selCS") == 2; }));
    // Stopping closes both held calls, so each caller gets an error instead of an answer.
    server.stop();
    EXPECT_EQ(resultOf(finish(gated)), "(failed)");
    EXPECT_EQ(resultOf(finish(held)), "(failed)");
}

}  // namespace
}  // namespace tracker::testing
