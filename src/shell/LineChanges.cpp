#include "shell/LineChanges.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace tracker::shell {

namespace {

// A screen shows a few hundred lines at most; past this many pairs the middle is taken as
// replaced whole rather than matched line by line.
constexpr std::size_t kMostPairsCompared = 4'000'000;

std::string_view withoutIndent(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

// What kind of element a line describes: the text before ": " when it is a name of one or two
// words ("row 0.3", "nav right", "slider"), else the first word ("pin", "circle").
std::string_view kind(std::string_view line) {
    line = withoutIndent(line);
    const auto name = line.substr(0, line.find(": "));
    const auto first = name.find(' ');
    if (first == std::string_view::npos || name.find(' ', first + 1) == std::string_view::npos) return name;
    return name.substr(0, first);
}

// The line as it reads without its marks at the end ("[covered]", "[selected]") and without what
// follows a NUL, which only tells lines apart.
std::string_view unmarked(std::string_view line) {
    line = withoutIndent(line.substr(0, line.find('\0')));
    while (line.ends_with(']')) {
        const auto mark = line.rfind(" [");
        if (mark == std::string_view::npos) break;
        line = line.substr(0, mark);
    }
    return line;
}

// Each added line not yet paired takes the first gone line not yet taken with the same key, in
// one sweep of each side, however long the stretch.
template <typename Key>
void pairBy(const std::vector<std::string>& gone, const std::vector<std::string>& added, Key key,
            std::vector<bool>& taken, std::vector<bool>& changed) {
    std::unordered_map<std::string_view, std::deque<std::size_t>> waiting;
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (!taken[i]) waiting[key(gone[i])].push_back(i);
    }
    for (std::size_t j = 0; j < added.size(); ++j) {
        if (changed[j]) continue;
        const auto alike = waiting.find(key(added[j]));
        if (alike == waiting.end() || alike->second.empty()) continue;
        taken[alike->second.front()] = changed[j] = true;
        alike->second.pop_front();
    }
}

// The changes of a stretch where nothing matched: an added line takes the place of a gone line
// that reads the same apart from its marks, else of the first unmatched gone line of its kind.
void replaced(const std::vector<std::string>& gone, const std::vector<std::string>& added,
              std::vector<std::string>& out) {
    std::vector<bool> taken(gone.size(), false);
    std::vector<bool> changed(added.size(), false);
    pairBy(gone, added, unmarked, taken, changed);
    pairBy(gone, added, kind, taken, changed);
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (!taken[i]) out.push_back("- " + std::string(withoutIndent(gone[i])));
    }
    for (std::size_t j = 0; j < added.size(); ++j) {
        out.push_back((changed[j] ? "~ " : "+ ") + std::string(withoutIndent(added[j])));
    }
}

}  // namespace

std::vector<std::string> lineChanges(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // The common head and tail need no table.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const std::vector<std::string> from(before.begin() + head, before.end() - tail);
    const std::vector<std::string> to(after.begin() + head, after.end() - tail);
    std::vector<std::string> out;
    if (from.size() * to.size() > kMostPairsCompared) {
        replaced(from, to, out);
        return out;
    }
    // The longest common subsequence, from the end: common[i][j] for from[i..] and to[j..].
    const std::size_t n = from.size();
    const std::size_t m = to.size();
    std::vector<std::size_t> common((n + 1) * (m + 1), 0);
    auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = from[i] == to[j] ? common[at(i + 1, j + 1)] + 1
                                                : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::vector<std::string> gone;
    std::vector<std::string> added;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && from[i] == to[j]) {
            replaced(gone, added, out);
            gone.clear();
            added.clear();
            ++i;
            ++j;
        } else if (j < m && (i == n || common[at(i, j + 1)] >= common[at(i + 1, j)])) {
            added.push_back(to[j++]);
        } else {
            gone.push_back(from[i++]);
        }
    }
    replaced(gone, added, out);
    return out;
}

}  // namespace tracker::shell
