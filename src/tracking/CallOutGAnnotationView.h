/*
 * Fixes the small bubble's size, which its constructor hands to the base, and keeps a slot for the
 * GT03DPointCell the screen assigns.
 */
#pragma once

#include <memory>
#include <string>

#include "tracking/CallOutBubbleView.h"
#include "tracking/GT03DPointCell.h"

namespace tracker {

// The small bubble, 200 x 120, for a GT03DPointCell.
class CallOutGAnnotationView : public CallOutBubbleView {
public:
    // The base then makes a 185 x 105 content view.
    static constexpr platform::ui::Size kSize{200, 120};

    CallOutGAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<GT03DPointCell>& gt03DInfoView() const { return gt03DInfoView_; }
    void setGt03DInfoView(std::shared_ptr<GT03DPointCell> v) { gt03DInfoView_ = std::move(v); }

private:
    std::shared_ptr<GT03DPointCell> gt03DInfoView_;
};

}  // namespace tracker
