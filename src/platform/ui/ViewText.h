#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::ui {

// The most of a text a view keeps: more than any view shows, and more than the longest line the
// shell takes, so that what is typed stays whole.
inline constexpr std::size_t kViewTextBytes = 12 * 1024;

// A text as a view keeps it: cut at a character's start to kViewTextBytes, so that a text from
// outside (a name of megabytes) is never laid out, measured, described or drawn whole. Every
// view that holds a text sets it through here.
std::string viewText(std::string text);
std::optional<std::string> viewText(std::optional<std::string> text);

}  // namespace platform::ui
