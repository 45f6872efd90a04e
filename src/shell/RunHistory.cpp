#include "shell/RunHistory.h"

#include <readline/history.h>

#include <string>

namespace tracker::shell {

namespace {

// A long run keeps its latest lines, as a shell does.
constexpr int kMostLines = 1000;

}  // namespace

RunHistory::RunHistory() {
    using_history();
    stifle_history(kMostLines);
}

RunHistory::~RunHistory() {
    clear_history();
    unstifle_history();
}

void RunHistory::add(std::string_view line) {
    if (line.empty()) return;
    const std::string text(line);
    const HIST_ENTRY* last = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
    if (last && text == last->line) return;
    add_history(text.c_str());
    // The next line is recalled from the newest back.
    using_history();
}

}  // namespace tracker::shell
