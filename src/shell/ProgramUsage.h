#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tracker::shell {

// The program's command line. Without arguments the program runs; "--help" and "--version"
// print the usage or the version and leave; anything else is refused.
class ProgramUsage {
public:
    // The exit status when the arguments ask for no run (0 after help or version, 2 for an
    // unknown argument, said on err); nothing when the program is to run.
    static std::optional<int> answer(std::span<const std::string_view> arguments, std::ostream& out,
                                     std::ostream& err);
    // How to run the program: the shell's commands, the settings file and the environment.
    static std::string text();
};

}  // namespace tracker::shell
