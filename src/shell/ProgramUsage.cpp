/*
 * Answers the command-line arguments before a run and builds the usage text. answer() accepts
 * exactly one --help or --version; otherwise it reports the first argument it cannot take and
 * returns status 2. text() joins a fixed preamble, the shell's command list, and a table of the
 * settings' environment names built from the settings definitions and aligned into columns.
 */
#include "shell/ProgramUsage.h"

#include <algorithm>

#include "platform/core/Settings.h"
#include "platform/kits/DeviceInfo.h"
#include "shell/ConsoleShell.h"
#include "shell/VisibleText.h"

namespace tracker::shell {

std::optional<int> ProgramUsage::answer(std::span<const std::string_view> arguments, std::ostream& out,
                                        std::ostream& err) {
    // With no arguments it returns nullopt, and the program runs.
    if (arguments.empty()) return std::nullopt;
    const std::string_view option = arguments.front();
    const bool help = option == "--help";
    const bool version = option == "--version";
    if (arguments.size() == 1 && help) {
        out << text();
        return 0;
    }
    if (arguments.size() == 1 && version) {
        out << "tracker " << platform::kits::deviceInfo().appVersion() << '\n';
        return 0;
    }
    // The first argument the program cannot take: after a known option, any other at all.
    const std::string_view unknown = help || version ? arguments[1] : option;
    // Text starting with '-' is called an option and anything else an argument; the text is passed
    // through visibleText before printing.
    err << "tracker: unknown " << (unknown.starts_with('-') ? "option" : "argument") << " \"" << visibleText(unknown)
        << "\"\n"
        << "usage: tracker [--help | --version]\n";
    return 2;
}

std::string ProgramUsage::text() {
    std::string usage =
        "usage: tracker [--help | --version]\n"
        "\n"
        "Starts on the login screen and reads commands from standard input, one a line. With no\n"
        "terminal on standard input it runs the piped commands, printing each before what it\n"
        "changed, and exits at their end; with the setting shell_clock = manual their waits take\n"
        "no time (the requests in flight are answered first, then the clock moves on).\n"
        "\n";
    usage += ConsoleShell::commands();
    usage +=
        "\n"
        "settings file: settings.conf in the configuration folder, one \"name = value\" a line;\n"
        "the configuration folder is $TRACKER_CONFIG_DIR, else $XDG_CONFIG_HOME/tracker, else\n"
        "~/.config/tracker.\n"
        "\n"
        "environment:\n"
        "  TRACKER_CONFIG_DIR         the configuration folder\n"
        "  TRACKER_RESOURCES          the folder of images.manifest and the images (else the first\n"
        "                             resources folder above the program, else the source tree's)\n"
        "  TRACKER_HOME               the program's home folder (else $XDG_DATA_HOME/tracker)\n"
        "  TRACKER_<SETTING>          a setting, overriding the settings file:\n";
    const auto definitions = platform::Settings::definitions();
    // The widest environment name sets the column at which setting names start.
    std::size_t column = 0;
    for (const auto& definition : definitions) {
        column = std::max(column, platform::Settings::environmentName(definition.name).size());
    }
    for (const auto& definition : definitions) {
        std::string line = "    " + platform::Settings::environmentName(definition.name);
        // Pads to six past the widest name: with a widest of 20, every line reaches 26 characters
        // before the setting name, four of indent plus a gap of at least two.
        line.resize(column + 6, ' ');
        line += definition.name;
        // A secret setting never shows its fallback; other settings show it only when it is
        // non-empty.
        if (definition.kind == platform::Settings::Kind::Secret) {
            line += " (secret)";
        } else if (!definition.fallback.empty()) {
            line.append(" (default ").append(definition.fallback).append(")");
        }
        usage += line + '\n';
    }
    return usage;
}

}  // namespace tracker::shell
