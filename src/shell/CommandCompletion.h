#pragma once

namespace tracker::shell {

// What Tab completes on the shell's command line: the command's word, and a file name only as
// the word after a command that takes a file (snap, camera, photo). Anything else completes to
// nothing.
class CommandCompletion {
public:
    // Readline's attempted completion of the word from `start` to `end` of its line.
    static char** complete(const char* word, int start, int end);
};

}  // namespace tracker::shell
