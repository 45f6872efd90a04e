/*
 * Suggests the choices a mistyped word may mean, first by shared prefix, else by edit distance
 * counted in UTF-8 characters, and formats them for a message.
 */
#include "shell/NearestChoices.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/EditDistance.h"
#include "platform/core/Joined.h"

namespace tracker::shell {

namespace {

// The characters of a UTF-8 text, each as its bytes: a Chinese name is a few characters, not
// three times as many bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (const char byte : text) {
        // A byte of the form 10xxxxxx continues the previous character; one with no character
        // before it starts its own entry.
        const bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        if (continues && !out.empty()) {
            out.back() += byte;
        } else {
            out.emplace_back(1, byte);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> nearestChoices(const std::string& word, const std::vector<std::string>& choices) {
    std::vector<std::string> near;
    for (const auto& choice : choices) {
        // Empty words and choices never match by prefix, since every string starts with the empty
        // one.
        if (!choice.empty() && !word.empty() && (choice.starts_with(word) || word.starts_with(choice))) {
            near.push_back(choice);
        }
    }
    if (!near.empty()) return near;
    const auto typed = characters(word);
    // The threshold is half the character count, at least 1: a 5-character word allows distance 2,
    // a 1-character word distance 1.
    std::size_t best = std::max<std::size_t>(1, typed.size() / 2);
    for (const auto& choice : choices) {
        const auto distance = platform::editDistance(typed, characters(choice));
        if (distance > best) continue;
        // A strictly nearer choice drops all those kept; ties are appended, so the result is every
        // choice at the least distance, in input order.
        if (distance < best) near.clear();
        best = distance;
        near.push_back(choice);
    }
    return near;
}

std::string choicesBeside(const std::string& word, const std::vector<std::string>& choices) {
    if (auto near = nearestChoices(word, choices); !near.empty()) return "nearest: " + platform::joined(near, " | ");
    return platform::joined(choices, " | ");
}

}  // namespace tracker::shell
