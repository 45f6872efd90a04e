/*
 * Declares the monitor map's bubble size and two cell slots, one for a monitor cell and one for a
 * history cell. Each is held by shared pointer and replaced whole by its setter. Drawing and the
 * content view come from the base bubble.
 */
#pragma once

#include <memory>
#include <string>

#include "tracking/CallOutBubbleView.h"
#include "tracking/HistroyPointCell.h"
#include "tracking/MonitorPointCell.h"

namespace tracker {

// The monitor map's bubble, 240 x 130, for a MonitorPointCell.
class CallOutMAnnotationView : public CallOutBubbleView {
public:
    // With this size the base's content view is 225 x 115.
    static constexpr platform::ui::Size kSize{240, 130};

    CallOutMAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, std::string reuseIdentifier);

    const std::shared_ptr<MonitorPointCell>& monitorInfoView() const { return monitorInfoView_; }
    void setMonitorInfoView(std::shared_ptr<MonitorPointCell> v) { monitorInfoView_ = std::move(v); }
    const std::shared_ptr<HistroyPointCell>& histroyInfoView() const { return histroyInfoView_; }
    void setHistroyInfoView(std::shared_ptr<HistroyPointCell> v) { histroyInfoView_ = std::move(v); }

private:
    std::shared_ptr<MonitorPointCell> monitorInfoView_;
    std::shared_ptr<HistroyPointCell> histroyInfoView_;
};

}  // namespace tracker
