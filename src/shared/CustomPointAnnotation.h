#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/map/PointAnnotation.h"

namespace tracker {

// The texts a callout bubble shows for a marker, by name.
using CalloutInfo = std::map<std::string, std::string>;

// A device or point marker, with the values its callout bubble shows.
class CustomPointAnnotation : public platform::map::PointAnnotation {
public:
    const CalloutInfo& pointCalloutInfo() const {
        static const CalloutInfo kNone;
        return pointCalloutInfo_ ? *pointCalloutInfo_ : kNone;
    }
    void setPointCalloutInfo(CalloutInfo info) {
        pointCalloutInfo_ = info.empty() ? nullptr : std::make_unique<CalloutInfo>(std::move(info));
    }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

private:
    // Most markers of a track have no bubble: the texts are made only for those that do.
    std::unique_ptr<CalloutInfo> pointCalloutInfo_;
    std::int64_t tag_ = 0;
};

}  // namespace tracker
