// Control containment is not offered, so hosting a control always fails:
// callers fall back to what they do without the control.
#include "platform/framework/fw_wnd.h"

BOOL FwWnd::CreateControl(REFCLSID, LPCWSTR, DWORD, const RECT&, FwWnd*, UINT) { return FALSE; }

BOOL FwWnd::CreateControl(LPCWSTR, LPCWSTR, DWORD, const RECT&, FwWnd*, UINT) { return FALSE; }
