/*
 * Gives readline its completions from the shell's own help text. The command words are parsed once
 * from the help listing and offered for the first word of the line. File names are offered only
 * for the single argument of a command whose help line shows FILE.
 */
#include "shell/CommandCompletion.h"

#include <readline/readline.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandWords.h"
#include "shell/ConsoleShell.h"

namespace tracker::shell {

namespace {

struct CommandWord {
    std::string word;
    bool takesFile = false;
};

// The commands as help lists them ("  snap FILE   ..."), each once.
const std::vector<CommandWord>& commandWords() {
    // Parsed once, on first use, and kept for the life of the program.
    static const std::vector<CommandWord> words = [] {
        std::vector<CommandWord> found;
        std::string_view help = ConsoleShell::commands();
        while (!help.empty()) {
            const auto end = help.find('\n');
            std::string_view line = help.substr(0, end);
            help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
            // A command's line starts with two blanks; the lines that go on with one, with more.
            if (!line.starts_with("  ") || line.starts_with("   ")) continue;
            const std::string word = takeToken(line);
            const bool takesFile = takeToken(line) == "FILE";
            // Only consecutive duplicates are skipped, so a command listed on adjacent lines (tap
            // X, tap map) is offered once. The first of those lines decides takesFile.
            if (found.empty() || found.back().word != word) found.push_back({word, takesFile});
        }
        return found;
    }();
    return words;
}

// Follows readline's generator protocol: it is called with state 0 to start, then again until it
// returns null. Each match is strdup'd because readline frees it.
char* nextCommandWord(const char* start, int state) {
    static std::size_t next = 0;
    // The static cursor carries the position in the word list between calls of one completion.
    if (state == 0) next = 0;
    const auto& words = commandWords();
    while (next < words.size()) {
        const std::string& word = words[next++].word;
        if (word.starts_with(start)) return strdup(word.c_str());
    }
    return nullptr;
}

}  // namespace

char** CommandCompletion::complete(const char* word, int start, int) {
    // Readline's own completion (the folder's files) is never wanted.
    rl_attempted_completion_over = 1;
    // The text before the word being completed decides the mode; if it is only blanks, the word is
    // a command word.
    std::string_view before(rl_line_buffer, static_cast<std::size_t>(start));
    if (trimmed(before).empty()) return rl_completion_matches(word, nextCommandWord);
    const std::string command = takeToken(before);
    // A second word before this one means a later argument, which completes to nothing.
    if (!trimmed(before).empty()) return nullptr;
    for (const auto& known : commandWords()) {
        if (known.word == command && known.takesFile) return rl_completion_matches(word, rl_filename_completion_function);
    }
    return nullptr;
}

}  // namespace tracker::shell
