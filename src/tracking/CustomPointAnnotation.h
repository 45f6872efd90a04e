#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/map/PointAnnotation.h"

namespace tracker {

// The texts a callout bubble shows for a marker, by name.
using CalloutInfo = std::map<std::string, std::string>;

// A device or point marker, with the values its callout bubble shows.
class CustomPointAnnotation : public platform::map::PointAnnotation {
public:
    const CalloutInfo& pointCalloutInfo() const { return pointCalloutInfo_; }
    void setPointCalloutInfo(CalloutInfo info) { pointCalloutInfo_ = std::move(info); }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

private:
    CalloutInfo pointCalloutInfo_;
    std::int64_t tag_ = 0;
};

}  // namespace tracker
