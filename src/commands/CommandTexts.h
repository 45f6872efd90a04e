#pragma once

namespace tracker::command_texts {

// The banners that the command screen's commands and alarm saves share.
inline constexpr const char* kSendFailed = "发送指令失败，网络通讯异常";
inline constexpr const char* kNetworkError = "网络通讯异常";
inline constexpr const char* kSaved = "命令已保存，唤醒设备后执行";
inline constexpr const char* kUpdated = "更新成功";
// A command the service took whose state it did not store, after a second try.
inline constexpr const char* kStateNotSaved = "指令已下发，状态保存失败";
// The wait indicator of a command or save on its way.
inline constexpr const char* kWaitText = "等待指令反馈，请稍等";

}  // namespace tracker::command_texts
