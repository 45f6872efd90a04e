#pragma once

#include <string>
#include <string_view>

namespace platform::ui {
class UiDriver;
}

namespace tracker::shell {

// The commands that read or write a file the user names.
class FileCommands {
public:
    // Whether the command was done, and its line: what it did, or why not.
    struct Outcome {
        bool done = false;
        std::string line;
    };

    // "snap FILE": a PNG of the key window at the screen's scale; the line names its path and
    // pixel size. It takes the place of nothing but a regular file, and of that only once the
    // picture is written whole.
    static Outcome snap(std::string_view rest);
    // "camera FILE" shows a PNG to the running camera, "photo FILE" chooses one in the open photo
    // picker; the line is the codes read or "no code".
    static Outcome showPicture(const platform::ui::UiDriver& driver, const std::string& command, std::string_view rest);
};

}  // namespace tracker::shell
