/*
 * Parses one command-line option and its METHOD[#N]=ARG value into an AnswerRule, or into an error
 * text. --delay and --hold make waits before or after handling. --fail makes a rule that answers a
 * result code without handling, or one that drops the connection. description() gives the text
 * that AnswerPlan reports for each call a rule acts on.
 */
#include "standin/AnswerRule.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace tracker::standin {

namespace {

// Rejects empty text, trailing characters and values that overflow Number. For example, "5ms"
// fails, and "-1" fails for an unsigned type because from_chars takes no minus there.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool resultCode(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    // One optional leading minus, then at least one digit. "-" alone and "--1" are refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The part at fault between the two texts. Appended, not added up: the optimised build warns of
// an overlap that cannot happen in a sum of a literal and a string.
std::string faultOf(std::string_view before, std::string_view part, std::string_view after) {
    std::string fault(before);
    fault.append(part);
    fault.append(after);
    return fault;
}

}  // namespace

// Faults are returned as text naming the expected form rather than thrown.
std::variant<AnswerRule, std::string> AnswerRule::fromOption(std::string_view option, std::string_view value) {
    const bool wait = option == "--delay" || option == "--hold";
    if (!wait && option != "--fail") return "no such option " + std::string(option);
    const std::string form = wait ? "METHOD[#N]=MS" : "METHOD[#N]=CODE or METHOD[#N]=drop";
    // The split is at the first '='. Any later '=' stays in the argument and then fails its check.
    const auto equals = value.find('=');
    if (equals == std::string_view::npos) return "no = in it; the form is " + form;
    std::string_view target = value.substr(0, equals);
    const std::string_view argument = value.substr(equals + 1);

    AnswerRule rule;
    // The split is at the first '#'. "selTer#2#3" leaves "2#3", which is no number, and "#0" is
    // refused because calls count from 1.
    if (const auto mark = target.find('#'); mark != std::string_view::npos) {
        const std::string_view number = target.substr(mark + 1);
        const auto call = wholeNumber<std::size_t>(number);
        if (!call || *call == 0) return faultOf("#", number, " is no call number; the first call is #1");
        rule.call = *call;
        target = target.substr(0, mark);
    }
    // A value such as "#3=100" leaves the method empty.
    if (target.empty()) return "the method is missing; the form is " + form;
    rule.method = target;

    if (wait) {
        auto milliseconds = millisecondsOf(argument);
        if (auto* fault = std::get_if<std::string>(&milliseconds)) return std::move(*fault);
        rule.wait = std::get<std::chrono::milliseconds>(milliseconds);
        // --delay waits before handling and --hold waits after it.
        rule.moment = option == "--delay" ? Moment::BeforeHandling : Moment::AfterHandling;
        return rule;
    }
    // Only the exact lowercase word "drop" makes a drop rule.
    if (argument == "drop") {
        rule.action = Action::Drop;
        return rule;
    }
    if (!resultCode(argument)) {
        return faultOf("\"", argument, "\" is no result code: digits, a minus and digits, or drop");
    }
    rule.action = Action::Answer;
    // The code is kept as text, e.g. "-1", and answered as given.
    rule.code = argument;
    return rule;
}

std::variant<std::chrono::milliseconds, std::string> AnswerRule::millisecondsOf(std::string_view text) {
    // Accepts any whole number that fits unsigned, counted as milliseconds; 0 is allowed.
    const auto milliseconds = wholeNumber<unsigned>(text);
    if (!milliseconds) return faultOf("\"", text, "\" is no number of milliseconds (0 to 4294967295)");
    return std::chrono::milliseconds(*milliseconds);
}

std::string AnswerRule::description() const {
    switch (action) {
        case Action::Wait:
            // For example, a wait of 250 before handling reads "delayed 250 ms before handling".
            return moment == Moment::BeforeHandling ? "delayed " + std::to_string(wait.count()) + " ms before handling"
                                                    : "held " + std::to_string(wait.count()) + " ms after handling";
        case Action::Answer:
            return "answered " + code + " without handling";
        case Action::Drop:
            return "dropped unanswered after handling";
    }
    // Reached only for an action value outside the three enumerators.
    return {};
}

}  // namespace tracker::standin
