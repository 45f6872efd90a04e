#pragma once

#include <string>
#include <vector>

namespace tracker::shell {

// The choices a mistyped word most likely meant: those it begins or that begin with it ("深圳" for
// "深圳市"), else those fewest characters away from it (edit distance), as long as that is at most
// half the word; none when nothing is that near.
std::vector<std::string> nearestChoices(const std::string& word, const std::vector<std::string>& choices);

// The choices to name beside a word that is none of them: "nearest: 广东", else every one of them.
std::string choicesBeside(const std::string& word, const std::vector<std::string>& choices);

}  // namespace tracker::shell
