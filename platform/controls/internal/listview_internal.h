// The window procedures of the header and the list view, for the class
// registration.
#ifndef PLATFORM_CONTROLS_INTERNAL_LISTVIEW_INTERNAL_H_
#define PLATFORM_CONTROLS_INTERNAL_LISTVIEW_INTERNAL_H_

#include "platform/win/win.h"

namespace plat {
namespace controls_detail {

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace controls_detail
}  // namespace plat

#endif  // PLATFORM_CONTROLS_INTERNAL_LISTVIEW_INTERNAL_H_
