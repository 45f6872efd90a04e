#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace tracker::standin {

// When the stand-in holds a call back: before it handles the call (its state not yet changed),
// or after (state changed, the answer ready).
enum class Moment { BeforeHandling, AfterHandling };

// What the stand-in does to the calls of one method, or only to its Nth call since it started:
// wait before or after handling, answer a result code in place of handling, or handle the call
// and drop its connection unanswered.
struct AnswerRule {
    enum class Action { Wait, Answer, Drop };

    std::string method;
    std::size_t call = 0;  // 0: every call
    Action action = Action::Wait;
    Moment moment = Moment::BeforeHandling;
    std::chrono::milliseconds wait{0};
    std::string code;  // the result answered

    bool matches(std::string_view calledMethod, std::size_t number) const {
        return method == calledMethod && (call == 0 || call == number);
    }

    // The rule of a command-line option: `--delay` and `--hold` take METHOD[#N]=MS (before and
    // after handling), `--fail` takes METHOD[#N]=CODE or METHOD[#N]=drop, a CODE being a result
    // as the service answers them: digits, or a minus and digits ("-1"). When the option or a
    // part of its value is not of that form, what is wrong with it, e.g. "#0 is no call number".
    static std::variant<AnswerRule, std::string> fromOption(std::string_view option, std::string_view value);
    // A wait as the options give it: 0 to 4294967295 milliseconds; otherwise what is wrong with it.
    static std::variant<std::chrono::milliseconds, std::string> millisecondsOf(std::string_view text);
    // What it does to a call, e.g. "held 5000 ms after handling".
    std::string description() const;
};

}  // namespace tracker::standin
