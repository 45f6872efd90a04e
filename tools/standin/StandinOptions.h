#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "standin/AnswerRule.h"

namespace tracker::standin {

// The stand-in's command line: where it writes its port and how it answers chosen methods.
struct StandinOptions {
    // Why a command line is not taken: one line for standard error.
    struct Refusal {
        std::string reason;
    };

    std::string portFile;
    std::vector<AnswerRule> rules;
    // `--jitter MS`: every call waits up to this long before handling; `--seed N` repeats a run.
    std::optional<std::chrono::milliseconds> jitter;
    std::optional<std::uint64_t> seed;
    bool help = false;

    // The arguments after the program's name. An option word it does not know (beside --help
    // too), an option without its value, a value not of its option's form (naming the part at
    // fault), a second port file and a method the stand-in does not serve are refused; the last
    // with the served method close to it, if one is, so that a rule never waits silently for
    // calls that cannot come.
    static std::variant<StandinOptions, Refusal> parse(const std::vector<std::string_view>& arguments);
    // The served method most like `method` (one differing only in case, else the fewest edits
    // away), when it is a slip of the pen away: at most two edits, or a third of its length.
    static std::optional<std::string_view> closeMethod(std::string_view method);
};

}  // namespace tracker::standin
