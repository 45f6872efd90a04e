#pragma once

#include "platform/ui/View.h"

namespace tracker {

// The content a bubble keeps for a replayed point; nothing fills it yet.
class HistroyPointCell : public platform::ui::View {
public:
    using View::View;
};

}  // namespace tracker
