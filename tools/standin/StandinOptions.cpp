#include "standin/StandinOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/core/EditDistance.h"
#include "standin/TrackerService.h"

namespace tracker::standin {

namespace {

// Every option word that consumes a value; apart from --help, any argument outside this list is
// refused, positional ones included.
constexpr std::array<std::string_view, 6> kValueOptions = {"--port-file", "--delay", "--hold", "--fail", "--jitter",
                                                           "--seed"};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Accepts only a text that is wholly one unsigned decimal within 64 bits: an empty text, a sign,
// trailing characters or a number past the maximum all give nullopt.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool served(std::string_view method) {
    const auto& methods = TrackerService::methods();
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

}  // namespace

std::optional<std::string_view> StandinOptions::closeMethod(std::string_view method) {
    const std::string wanted = lowerCase(method);
    std::string_view closest;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (const auto candidate : TrackerService::methods()) {
        const std::size_t edits = platform::editDistance(wanted, lowerCase(candidate));
        // Strictly fewer keeps the earliest of equally close candidates, in the order methods()
        // lists them.
        if (edits < fewest) {
            closest = candidate;
            fewest = edits;
        }
    }
    // The allowance grows with the typed name: a 12-character name may be 4 edits away, while for
    // an 8-character one 8/3 rounds down to 2 and the floor of 2 holds. With no served methods,
    // fewest stays at its maximum and nothing is offered.
    if (fewest > std::max<std::size_t>(2, method.size() / 3)) return std::nullopt;
    return closest;
}

std::variant<StandinOptions, StandinOptions::Refusal> StandinOptions::parse(
    const std::vector<std::string_view>& arguments) {
    StandinOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help") {
            options.help = true;
            continue;
        }
        if (std::find(kValueOptions.begin(), kValueOptions.end(), option) == kValueOptions.end()) {
            return Refusal{"unknown option " + std::string(option)};
        }
        if (i + 1 >= arguments.size()) return Refusal{std::string(option) + " wants a value"};
        // The value is consumed here, so it is never read as an option, even when it begins with
        // dashes.
        const std::string_view value = arguments[++i];
        const std::string given = std::string(option) + " " + std::string(value);
        if (option == "--port-file") {
            // A second one would leave whoever waits on the first without the port.
            if (!options.portFile.empty()) return Refusal{given + ": --port-file is given twice"};
            options.portFile = value;
            continue;
        }
        if (option == "--jitter") {
            auto most = AnswerRule::millisecondsOf(value);
            if (const auto* fault = std::get_if<std::string>(&most)) return Refusal{given + ": " + *fault};
            options.jitter = std::get<std::chrono::milliseconds>(most);
            continue;
        }
        if (option == "--seed") {
            const auto number = wholeNumber(value);
            if (!number) return Refusal{given + ": \"" + std::string(value) + "\" is no seed (0 to 18446744073709551615)"};
            options.seed = *number;
            continue;
        }
        auto rule = AnswerRule::fromOption(option, value);
        if (const auto* fault = std::get_if<std::string>(&rule)) return Refusal{given + ": " + *fault};
        const std::string& method = std::get<AnswerRule>(rule).method;
        if (!served(method)) {
            const auto close = closeMethod(method);
            return Refusal{given + ": the stand-in serves no method " + method +
                           (close ? "; the closest it serves is " + std::string(*close) : std::string())};
        }
        options.rules.push_back(std::move(std::get<AnswerRule>(rule)));
    }
    // Checked after the loop so that --seed and --jitter may come in either order.
    if (options.seed && !options.jitter) return Refusal{"--seed seeds --jitter, which is not given"};
    return options;
}

}  // namespace tracker::standin
