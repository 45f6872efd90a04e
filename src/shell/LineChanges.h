#pragma once

#include <string>
#include <vector>

namespace tracker::shell {

// What changed from one description of a screen to the next, a line each, in the order of the
// new description: "- LINE" for a line gone, "+ LINE" for a line added, "~ LINE" for a line that
// now reads so in place of one of its kind (the same row, field, slider or label text's place).
// Leading spaces are dropped. Lines in both, in the same order, are left out.
std::vector<std::string> lineChanges(const std::vector<std::string>& before, const std::vector<std::string>& after);

}  // namespace tracker::shell
