#pragma once

#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

struct UrlRequest {
    std::string url;
};

// Stands in for a web view: it records the requests it was asked to load.
class WebView : public View {
public:
    explicit WebView(Rect frame = {});

    void loadRequest(UrlRequest request) { requests_.push_back(std::move(request)); }
    const std::vector<UrlRequest>& requests() const { return requests_; }

private:
    std::vector<UrlRequest> requests_;
};

}  // namespace platform::ui
