#include "shell/LineEditor.h"

#include <readline/readline.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/TextField.h"
#include "shell/CommandCompletion.h"
#include "shell/InputLines.h"
#include "shell/TerminalColumns.h"

namespace tracker::shell {

namespace {

// Readline's callbacks carry no context.
LineEditor* current = nullptr;

// The terminal's mode is set once for the editor's life, not at each line: a key typed while a
// command runs is then not echoed by the terminal before the line shows it.
void keepTerminalMode(int) {}
void keepTerminalModeBack() {}

// Everything the program reads and writes is UTF-8, and so is the line whatever the locale says:
// readline sets the character type from the environment at each line, and it is set again after.
// Whether the line is UTF-8.
bool editAsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 || std::setlocale(LC_CTYPE, "C.UTF-8");
}

constexpr char kCtrlD = 4;
constexpr char kCtrlU = 0x15;
constexpr char kErase = 0x7f;

}  // namespace

LineEditor::LineEditor(std::FILE* in, std::FILE* out, std::FILE* log)
    : in_(in), out_(out), log_(log), mode_(fileno(in)), keys_(fileno(in)),
      previousCharacterType_(std::setlocale(LC_CTYPE, nullptr)) {
    current = this;
    rl_instream = in;
    rl_outstream = out;
    rl_readline_name = "tracker";
    // The program ends at SIGINT and its like itself; and other threads read the environment.
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    rl_change_environment = 0;
    rl_getc_function = keyByte;
    rl_input_available_hook = keyBytesLeft;
    rl_attempted_completion_function = CommandCompletion::complete;
    rl_initialize();
    if (!editAsUtf8()) {
        platform::log("terminal: no UTF-8 locale (C.UTF-8) is installed, so the line typed is edited byte by byte");
    }
    // Keys come whole: no wait for the rest of a sequence.
    rl_variable_bind("keyseq-timeout", "0");
    // Pasted lines are run one by one, as typed; the bytes of any text pass as they are.
    rl_variable_bind("enable-bracketed-paste", "off");
    rl_variable_bind("input-meta", "on");
    rl_variable_bind("output-meta", "on");
    rl_variable_bind("convert-meta", "off");
    for (const Keymap map : {emacs_standard_keymap, vi_insertion_keymap, vi_movement_keymap}) {
        rl_bind_key_in_map('\r', acceptLine, map);
        rl_bind_key_in_map('\n', acceptLine, map);
    }
    // Readline counts a terminal as still set up when putting it back failed (it had hung up), and
    // would then leave this one as found: it is put down first, then set up from the mode found.
    if (RL_ISSTATE(RL_STATE_TERMPREPPED)) {
        rl_deprep_terminal();
        TerminalMode::restoreFound();
    }
    rl_prep_terminal(1);
    mode_.keepEditing();
    rl_prep_term_function = keepTerminalMode;
    rl_deprep_term_function = keepTerminalModeBack;
}

LineEditor::~LineEditor() {
    {
        const std::lock_guard lock(mutex_);
        leave();
    }
    rl_deprep_terminal();
    rl_prep_term_function = rl_prep_terminal;
    rl_deprep_term_function = rl_deprep_terminal;
    rl_getc_function = rl_getc;
    rl_input_available_hook = nullptr;
    rl_attempted_completion_function = nullptr;
    std::setlocale(LC_CTYPE, previousCharacterType_.c_str());
    current = nullptr;
}

void LineEditor::ask(std::string prompt, bool secret) {
    const std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
    secret_ = secret;
    asking_ = shown_ = true;
    full_ = false;
    ended_.reset();
    if (secret_) {
        secretText_.clear();
        secretRow_ = 0;
        drawSecret();
    } else {
        rl_callback_handler_install(prompt_.c_str(), lineEnded);
        editAsUtf8();
    }
}

bool LineEditor::asking() const {
    const std::lock_guard lock(mutex_);
    return asking_;
}

bool LineEditor::closed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

std::optional<std::string> LineEditor::readKey() {
    const std::lock_guard lock(mutex_);
    // All the terminal has is read at once: a paste costs one turn of the loop, not one a chunk.
    while (asking_) {
        if (!keys_.hasKey()) {
            const auto got = keys_.read();
            if (!got) {
                closed_ = true;
                leave();
                return std::nullopt;
            }
            if (*got == 0) break;
        }
        const auto key = keys_.next();
        if (!key) continue;
        if (secret_ ? secretKey(*key) : lineKey(*key)) {
            asking_ = shown_ = false;
            return secret_ ? std::exchange(secretText_, {}) : *std::exchange(ended_, std::nullopt);
        }
    }
    return std::nullopt;
}

bool LineEditor::hasKeys() const {
    const std::lock_guard lock(mutex_);
    return keys_.hasKey();
}

bool LineEditor::lineKey(const TypedKeys::Key& key) {
    if (key.kind == TypedKeys::Key::Kind::Sequence) {
        // A sequence readline has no use for is no text either.
        int type = 0;
        const auto bound = rl_function_of_keyseq_len(key.bytes.data(), key.bytes.size(), rl_get_keymap(), &type);
        if (!bound || type == ISKMAP) return false;
    }
    if (!fits(static_cast<std::size_t>(rl_end), key)) return false;
    keyBytes_ = key.bytes;
    keyBytesRead_ = 0;
    while (asking_ && keyBytesRead_ < keyBytes_.size()) rl_callback_read_char();
    return ended_.has_value();
}

bool LineEditor::fits(std::size_t lineBytes, const TypedKeys::Key& key) {
    if (key.kind != TypedKeys::Key::Kind::Text || lineBytes + key.bytes.size() <= InputLines::kMostLineBytes) {
        full_ = false;
        return true;
    }
    // Once, however many keys a paste brings.
    if (!std::exchange(full_, true)) rl_ding();
    return false;
}

int LineEditor::keyByte(std::FILE* stream) {
    LineEditor& editor = *current;
    if (editor.keyBytesRead_ == editor.keyBytes_.size() && editor.textFollows()) {
        editor.keyBytes_ = editor.keys_.next()->bytes;
        editor.keyBytesRead_ = 0;
    }
    if (editor.keyBytesRead_ < editor.keyBytes_.size()) {
        return static_cast<unsigned char>(editor.keyBytes_[editor.keyBytesRead_++]);
    }
    // Readline asks for no more than it is told there is; should it, the terminal has the rest.
    return rl_getc(stream);
}

int LineEditor::keyBytesLeft() {
    const LineEditor& editor = *current;
    return editor.keyBytesRead_ < editor.keyBytes_.size() || editor.textFollows() ? 1 : 0;
}

bool LineEditor::textFollows() const {
    const auto next = keys_.peek();
    return next && next->kind == TypedKeys::Key::Kind::Text &&
           static_cast<std::size_t>(rl_end) + next->bytes.size() <= InputLines::kMostLineBytes;
}

void LineEditor::lineEnded(char* line) {
    LineEditor& editor = *current;
    if (!line) {
        editor.closed_ = true;
        editor.leave();
        return;
    }
    // No prompt until the line has run and the next is asked for.
    rl_callback_handler_remove();
    editor.ended_ = editor.typedLine_ ? *std::exchange(editor.typedLine_, std::nullopt) : std::string(line);
    std::free(line);
    editor.history_.add(editor.shownLine_);
    editor.asking_ = editor.shown_ = false;
}

int LineEditor::acceptLine(int count, int key) {
    LineEditor& editor = *current;
    std::string typed(rl_line_buffer, static_cast<std::size_t>(rl_end));
    editor.shownLine_ = editor.shownAs_ ? editor.shownAs_(typed) : typed;
    if (editor.shownLine_ != typed) {
        editor.typedLine_ = std::move(typed);
        rl_replace_line(editor.shownLine_.c_str(), 1);
        rl_point = rl_end;
        rl_redisplay();
    }
    return rl_newline(count, key);
}

void LineEditor::showEndedLinesAs(std::function<std::string(std::string_view)> shownAs) {
    const std::lock_guard lock(mutex_);
    shownAs_ = std::move(shownAs);
}

bool LineEditor::secretKey(const TypedKeys::Key& key) {
    using Kind = TypedKeys::Key::Kind;
    const char first = key.bytes.front();
    if (key.kind == Kind::Control && first == kCtrlD && secretText_.empty()) {
        closed_ = true;
        leave();
        return false;
    }
    if (key.kind == Kind::Control && (first == '\r' || first == '\n')) {
        std::fputc('\n', out_);
        std::fflush(out_);
        return true;
    }
    if (key.kind == Kind::Control && (first == kErase || first == '\b')) {
        // A character goes whole: its continuation bytes, then its lead byte.
        while (!secretText_.empty() && (static_cast<unsigned char>(secretText_.back()) & 0xC0) == 0x80) {
            secretText_.pop_back();
        }
        if (!secretText_.empty()) secretText_.pop_back();
    } else if (key.kind == Kind::Control && first == kCtrlU) {
        secretText_.clear();
    } else if (key.kind == Kind::Text && fits(secretText_.size(), key)) {
        secretText_ += key.bytes;
    }
    // Any other key (an arrow, Home, Delete) leaves the secret as it is: it is typed on at its end.
    drawSecret();
    return false;
}

void LineEditor::drawSecret() {
    const std::string line = prompt_ + platform::ui::TextField::secureText(secretText_);
    // Drawn again in place from its first row, whatever rows a longer one took.
    if (secretRow_ > 0) std::fprintf(out_, "\x1b[%zuA", secretRow_);
    std::fprintf(out_, "\r\x1b[J%s", line.c_str());
    std::fflush(out_);
    int rows = 0;
    int columns = 0;
    rl_get_screen_size(&rows, &columns);
    const std::size_t width = terminalColumns(line);
    // The cursor stays on the row a line as wide as the window ends on.
    secretRow_ = columns > 0 && width > 0 ? (width - 1) / static_cast<std::size_t>(columns) : 0;
}

void LineEditor::leaveLine() {
    const std::lock_guard lock(mutex_);
    leave();
}

void LineEditor::leave() {
    if (!asking_) return;
    show();
    bool typed = !secretText_.empty();
    if (!secret_) {
        typed = rl_end > 0;
        // An incremental search (Ctrl-R) under way ends with the line.
        rl_callback_sigcleanup();
        rl_point = rl_end;
        rl_redisplay();
        rl_callback_handler_remove();
    }
    if (typed || !prompt_.empty()) std::fputc('\n', out_);
    std::fflush(out_);
    asking_ = shown_ = false;
}

void LineEditor::hide() {
    if (!asking_ || !shown_) return;
    if (secret_) {
        if (secretRow_ > 0) std::fprintf(out_, "\x1b[%zuA", std::exchange(secretRow_, 0));
        std::fputs("\r\x1b[J", out_);
    } else {
        rl_clear_visible_line();
    }
    std::fflush(out_);
    shown_ = false;
}

void LineEditor::show() {
    if (!asking_ || shown_) return;
    shown_ = true;
    if (secret_) {
        drawSecret();
    } else {
        rl_forced_update_display();
    }
}

void LineEditor::fitWindow() {
    const std::lock_guard lock(mutex_);
    if (asking_ && shown_ && !secret_) {
        rl_resize_terminal();
        return;
    }
    rl_reset_screen_size();
    if (asking_ && shown_) drawSecret();
}

void LineEditor::redraw() {
    const std::lock_guard lock(mutex_);
    if (!asking_ || !shown_) return;
    std::fputc('\r', out_);
    if (secret_) {
        secretRow_ = 0;
        drawSecret();
    } else {
        rl_forced_update_display();
    }
    std::fflush(out_);
}

void LineEditor::log(std::string_view line) {
    const std::lock_guard lock(mutex_);
    hide();
    std::fwrite(line.data(), 1, line.size(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
    show();
}

int LineEditor::Output::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const std::lock_guard lock(editor_.mutex_);
    editor_.hide();
    return std::fputc(c, editor_.out_);
}

std::streamsize LineEditor::Output::xsputn(const char* s, std::streamsize n) {
    const std::lock_guard lock(editor_.mutex_);
    editor_.hide();
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), editor_.out_));
}

int LineEditor::Output::sync() {
    const std::lock_guard lock(editor_.mutex_);
    const int flushed = std::fflush(editor_.out_);
    editor_.show();
    return flushed == 0 ? 0 : -1;
}

}  // namespace tracker::shell
