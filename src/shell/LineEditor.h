#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "shell/TerminalMode.h"

namespace tracker::shell {

// The line a person types at a terminal, edited as it is typed (GNU readline). What the program
// writes meanwhile, through output() or log(), goes above it, and the line is drawn again under
// it. A secret line shows as dots. While this lives the terminal sends each key as it is typed
// and echoes none: keys typed while a command runs are shown at the next line. One at a time in
// the process.
class LineEditor {
public:
    LineEditor(std::FILE* in, std::FILE* out, std::FILE* log);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // Shows the prompt and begins a line; a secret one shows as dots and takes no editing keys
    // but erasing.
    void ask(std::string prompt, bool secret = false);
    // Whether a line is being typed.
    bool asking() const;
    // Reads a key the terminal has: the line when the key ends it (Enter), else none. The input
    // closes at its end or at Ctrl-D on an empty line.
    std::optional<std::string> readKey();
    bool closed() const;
    // The line typed so far stays as it is and the cursor goes under it: no key goes to it again.
    void leaveLine();

    // How a line left on the screen once it has ended shows (a password in it as dots); the line
    // read is the line as typed.
    void showEndedLinesAs(std::function<std::string(std::string_view)> shownAs);

    // The terminal's output: whatever is written goes above the line, which shows again at a flush.
    std::streambuf& output() { return output_; }
    // Any thread: a line of the program's log, above the line typed.
    void log(std::string_view line);

    // The window's size changed: the line is drawn again for it.
    void fitWindow();
    // The line is drawn again from the start of the cursor's row (the job was stopped and went on,
    // and its shell wrote meanwhile).
    void redraw();

private:
    // Writes to the terminal's output, hiding the line first.
    class Output : public std::streambuf {
    public:
        explicit Output(LineEditor& editor) : editor_(editor) {}

    protected:
        int overflow(int c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        LineEditor& editor_;
    };

    // Readline's: the line typed has ended, or the input (none).
    static void lineEnded(char* line);
    // Readline's Enter: the line is drawn as it is to be left, then ends.
    static int acceptLine(int count, int key);
    // The secret line's key; true when it ends the line.
    bool secretKey();
    void drawSecret();
    // The line is taken off the terminal, or drawn again; no-ops when it is not being typed.
    void hide();
    void show();
    void leave();

    std::FILE* in_;
    std::FILE* out_;
    std::FILE* log_;
    // Before readline sets its own.
    TerminalMode mode_;
    Output output_{*this};
    mutable std::mutex mutex_;
    bool asking_ = false;
    bool shown_ = false;
    bool secret_ = false;
    bool closed_ = false;
    std::string prompt_;
    std::string secretText_;
    // The row of the secret's line the cursor stands on, below its first: a line wider than the
    // window wraps.
    std::size_t secretRow_ = 0;
    std::function<std::string(std::string_view)> shownAs_;
    // The line as typed, where it is left on the screen otherwise.
    std::optional<std::string> typedLine_;
    std::optional<std::string> ended_;
};

}  // namespace tracker::shell
