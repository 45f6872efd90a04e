#include "standin/AnswerRule.h"

#include <charconv>

namespace tracker::standin {

namespace {

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<AnswerRule> AnswerRule::fromOption(std::string_view option, std::string_view value) {
    const auto equals = value.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view target = value.substr(0, equals);
    const std::string_view argument = value.substr(equals + 1);

    AnswerRule rule;
    if (const auto mark = target.find('#'); mark != std::string_view::npos) {
        const auto call = wholeNumber<std::size_t>(target.substr(mark + 1));
        if (!call || *call == 0) return std::nullopt;
        rule.call = *call;
        target = target.substr(0, mark);
    }
    if (target.empty()) return std::nullopt;
    rule.method = target;

    if (option == "--delay" || option == "--hold") {
        const auto milliseconds = wholeNumber<unsigned>(argument);
        if (!milliseconds) return std::nullopt;
        rule.wait = std::chrono::milliseconds(*milliseconds);
        rule.moment = option == "--delay" ? Moment::BeforeHandling : Moment::AfterHandling;
        return rule;
    }
    if (option == "--fail" && !argument.empty()) {
        rule.action = argument == "drop" ? Action::Drop : Action::Answer;
        if (rule.action == Action::Answer) rule.code = argument;
        return rule;
    }
    return std::nullopt;
}

std::string AnswerRule::description() const {
    switch (action) {
        case Action::Wait:
            return moment == Moment::BeforeHandling ? "delayed " + std::to_string(wait.count()) + " ms before handling"
                                                    : "held " + std::to_string(wait.count()) + " ms after handling";
        case Action::Answer:
            return "answered " + code + " without handling";
        case Action::Drop:
            return "dropped unanswered after handling";
    }
    return {};
}

}  // namespace tracker::standin
