// The monitor list as the window system's other files read it.
#ifndef PLATFORM_WIN_INTERNAL_MONITOR_STATE_H_
#define PLATFORM_WIN_INTERNAL_MONITOR_STATE_H_

#include <vector>

#include "platform/win/backend.h"

namespace plat {
namespace win_detail {

// The backend's list (never empty, one primary monitor); *handles gets the
// HMONITOR values of its entries. Call without the layer lock.
std::vector<MonitorDesc> CurrentMonitors(std::vector<uintptr_t>* handles);
// The monitor a rectangle meets most, else the nearest one.
MonitorDesc MonitorForRect(const RECT& r);
MonitorDesc PrimaryMonitor();
// The bounding rectangle of every monitor.
RECT VirtualScreen();
int MonitorCount();
// DefWindowProcW's part of ShowWindowAsync: true when it took the message.
bool DefShowAsync(HWND hwnd, UINT message, WPARAM wParam);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_MONITOR_STATE_H_
