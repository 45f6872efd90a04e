#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// A view that reads itself out as text, what is inside it included (the map, whose markers are
// placed views): describeScreen prints its lines in place of walking into it.
class SelfDescribingView {
public:
    virtual ~SelfDescribingView() = default;
    virtual std::vector<std::string> describeLines() const = 0;
};

}  // namespace platform::ui
