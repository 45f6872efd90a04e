#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "shell/RunHistory.h"
#include "shell/TypedKeys.h"
#include "shell/TerminalMode.h"

namespace tracker::shell {

// The line a person types at a terminal, edited as it is typed (GNU readline). What the program
// writes meanwhile, through output() or log(), goes above it, and the line is drawn again under
// it. A secret line shows as dots. While this lives the terminal sends each key as it is typed
// and echoes none: keys typed while a command runs are shown at the next line. A key is taken
// whole (an arrow's sequence, a character's bytes), and a line holds at most as many bytes as a
// command line may: keys past that are refused. The line is edited as UTF-8 whatever the locale.
// The lines ended are kept, as they were left on the screen, for Up, Ctrl-P and Ctrl-R; Tab
// completes as CommandCompletion does. One at a time in the process.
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
    // Reads the keys the terminal has, up to the one that ends the line (Enter): the line then,
    // else none. The input closes at its end or at Ctrl-D on an empty line.
    std::optional<std::string> readKey();
    // Whether keys read with an earlier line wait for this one.
    bool hasKeys() const;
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
    // Readline's input: the bytes of the key being handed to it, and of the text typed on after
    // it, which readline inserts with it (a paste then costs one redisplay, not one a key).
    static int keyByte(std::FILE* stream);
    static int keyBytesLeft();
    bool textFollows() const;
    // The line's key, handed to readline; true when it ends the line.
    bool lineKey(const TypedKeys::Key& key);
    // The secret line's key; true when it ends the line.
    bool secretKey(const TypedKeys::Key& key);
    // Whether a key that adds text fits in the line.
    bool fits(std::size_t lineBytes, const TypedKeys::Key& key);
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
    TypedKeys keys_;
    // The key readline reads, and how much of it it has.
    std::string keyBytes_;
    std::size_t keyBytesRead_ = 0;
    RunHistory history_;
    // The locale's character type as it was: the editor's is UTF-8.
    std::string previousCharacterType_;
    mutable std::mutex mutex_;
    bool asking_ = false;
    bool shown_ = false;
    bool secret_ = false;
    bool closed_ = false;
    // A key was refused for the line's bound since one was taken: the bell has rung.
    bool full_ = false;
    std::string prompt_;
    std::string secretText_;
    // The row of the secret's line the cursor stands on, below its first: a line wider than the
    // window wraps.
    std::size_t secretRow_ = 0;
    std::function<std::string(std::string_view)> shownAs_;
    // The line as typed, where it is left on the screen otherwise.
    std::optional<std::string> typedLine_;
    // The line as it is left on the screen.
    std::string shownLine_;
    std::optional<std::string> ended_;
};

}  // namespace tracker::shell
