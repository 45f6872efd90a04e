#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/TableView.h"

namespace tracker::shell {

// The words of a command line as the shell reads them.

// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view s);
// A word, or a "quoted text" (the quotes removed); s keeps what follows.
std::string takeToken(std::string_view& s);
// The rest of a line as one name: quotes around the whole of it are dropped.
std::string unquoted(std::string_view s);
std::optional<int> integer(std::string_view s);
// A finite number such as "12", "-3" or "0.5".
std::optional<double> decimal(std::string_view s);
// A row position as "SECTION ROW" or as "SECTION.ROW".
std::optional<platform::ui::IndexPath> rowPosition(std::string_view s);

}  // namespace tracker::shell
