/*
 * Declares the tracking bubble's size and two cell slots, one for a bus cell and one for a history
 * cell. Each is held by shared pointer and replaced whole by its setter. The outline, the pattern
 * fill and the content view come from the base bubble.
 */
#pragma once

#include <memory>
#include <string>

#include "tracking/BusPointCell.h"
#include "tracking/CallOutBubbleView.h"
#include "tracking/HistroyPointCell.h"

namespace tracker {

// The tracking screen's bubble, 250 x 170, for a BusPointCell.
class CallOutAnnotationView : public CallOutBubbleView {
public:
    // With this size the base's content view is 235 x 155.
    static constexpr platform::ui::Size kSize{250, 170};

    CallOutAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<BusPointCell>& busInfoView() const { return busInfoView_; }
    void setBusInfoView(std::shared_ptr<BusPointCell> v) { busInfoView_ = std::move(v); }
    const std::shared_ptr<HistroyPointCell>& histroyInfoView() const { return histroyInfoView_; }
    void setHistroyInfoView(std::shared_ptr<HistroyPointCell> v) { histroyInfoView_ = std::move(v); }

private:
    std::shared_ptr<BusPointCell> busInfoView_;
    std::shared_ptr<HistroyPointCell> histroyInfoView_;
};

}  // namespace tracker
