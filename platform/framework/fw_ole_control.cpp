// Hosting in-process controls: the object makes its own child window, which
// the site object attaches without subclassing, so the control's procedure
// stays in charge of its messages.
#include "platform/framework/fw_wnd.h"

#include <utility>

#include "platform/com/ole_api.h"
#include "platform/com/ole_control.h"

BOOL FwWnd::CreateControl(REFCLSID clsid, LPCWSTR, DWORD style, const RECT& rect, FwWnd* parent,
                          UINT id) {
  if (m_hWnd || control_) return FALSE;
  plat::ComPtr<IUnknown> object;
  if (FAILED(
          CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.PutVoid())) ||
      !object) {
    return FALSE;
  }
  auto windowed = object.As<plat::IWindowedControl>();
  if (!windowed) return FALSE;
  HWND hwnd = nullptr;
  if (FAILED(windowed->CreateControlWindow(parent ? parent->m_hWnd : nullptr, style, rect, id,
                                           &hwnd)) ||
      !hwnd) {
    return FALSE;
  }
  if (!Attach(hwnd)) {
    ::DestroyWindow(hwnd);
    return FALSE;
  }
  control_ = std::move(object);
  return TRUE;
}

BOOL FwWnd::CreateControl(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                          FwWnd* parent, UINT id) {
  if (!class_name) return FALSE;
  CLSID clsid;
  // CLSIDFromString takes the braced form and registered ProgIDs alike.
  if (FAILED(CLSIDFromString(class_name, &clsid))) return FALSE;
  return CreateControl(clsid, window_name, style, rect, parent, id);
}
