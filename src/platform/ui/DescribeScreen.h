#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Window.h"

namespace platform::ui {

// The visible screen of a window as stable text, one line per element, in screen order:
//   title: 登录                   the navigation bar's title
//   nav back: 返回 / nav left: 取消 / nav right: 确定
//   label: 文字 #tag
//   button: 标题 #tag  (or button: <image 名.png> when it has no title; "[selected]" when selected,
//                      "[disabled]" when disabled)
//   field: 文字 (placeholder 提示) #tag   secure fields show one • per character; a field without
//                                         a placeholder shows its label instead: (label 名称：)
//   search: 文字 (placeholder 提示) [取消] #tag   the cancel button's title when it shows
//   switch: on|off   slider: 0.5 (0..1)   segments: a | [b] | c   picker: 行 / 行
//   date: 2024-05-01 08:30:00
//   table #tag: then for each row in view "  row S.R: texts of the cell joined by " | ""
//                ("[selected]" when selected, "[covered]" or "[partly covered]" when what is drawn over
//                the table hides it wholly or in part)
//   refresh: 拼命加载中...   loading more
//   image: 名.png   web: URL
//   a view that describes itself (SelfDescribingView, the map) gives its own lines
//   a ready-made overlay is one line (see describeOverlay); of them only a dialog's contents,
//   which the user fills in, are listed after it
// Tags are printed when not 0, accessibility identifiers as "@name". Hidden views and what is in
// them are left out, and so are views out of sight (see UiDriver::visibleViews).
// How secure fields are described: as their dots, or, to tell apart descriptions that are never
// shown (a password typed over another of its length), as the text they hold.
enum class SecureFields { AsDots, AsHeld };
std::string describeScreen(const std::shared_ptr<Window>& window = keyWindow(), SecureFields shown = SecureFields::AsDots);

// The line of one element as above, or nothing for a view that shows nothing of its own.
std::optional<std::string> describeView(View& view);

// The line of a ready-made overlay, or nothing for any other view:
//   alert [tag 552]: 提示 / 设备已过期 {取消 | 续费}     sheet: 标题 {拍照 | 取消}
//   dialog [tag 7] {取消 | 确定}   banner (error): 文字   hud: 文字   loading: 名.gif (covers the screen)
//   toast: 文字   payment sheet: 文字 (an outside kit's sheet, see KitSheet)
std::optional<std::string> describeOverlay(const View& view);

}  // namespace platform::ui
