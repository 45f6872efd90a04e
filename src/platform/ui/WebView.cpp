/*
 * Only the constructor lives here; a new WebView holds no requests.
 */
#include "platform/ui/WebView.h"

namespace platform::ui {

WebView::WebView(Rect frame) : View(frame) {}

}  // namespace platform::ui
