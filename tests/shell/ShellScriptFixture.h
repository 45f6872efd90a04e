#pragma once

#include <sstream>
#include <string>

#include "shell/ConsoleShell.h"
#include "support/KeyWindowFixture.h"

namespace tracker::shell {

// A key window on a manual clock, driven by piped scripts as a person's transcript reads them.
class ShellScriptFixture : public support::KeyWindowFixture {
protected:
    // The transcript of the script: each command echoed, then what it changed.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        ConsoleShell shell(in, out, {.echo = true, .wait = [this](platform::Duration d) { loop->advance(d); }});
        shell.run();
        return out.str();
    }
};

}  // namespace tracker::shell
