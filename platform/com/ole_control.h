// The interface through which a container hosts an in-process control that
// shows itself in a child window: the container creates the object, asks it
// for this interface and lets it make its window under the container's.
#ifndef PLATFORM_COM_OLE_CONTROL_H_
#define PLATFORM_COM_OLE_CONTROL_H_

#include "platform/com/com_base.h"

// {5B0E3A61-7C2D-4F8E-9A41-2D6C0B7E19A3}: our own identifier.
inline constexpr IID IID_IWindowedControl = {
    0x5B0E3A61, 0x7C2D, 0x4F8E, {0x9A, 0x41, 0x2D, 0x6C, 0x0B, 0x7E, 0x19, 0xA3}};

namespace plat {

struct IWindowedControl : IUnknown {
  // Makes the control's window as a child of `parent` with the style (the
  // container's WS_CHILD, WS_VISIBLE ...), the rectangle in the parent's
  // client coordinates and the control id. The window belongs to the
  // control: it lives until it is destroyed or the object's last reference
  // goes. E_UNEXPECTED when the object already has a window; E_FAIL when
  // the window cannot be made (*window null).
  virtual HRESULT STDMETHODCALLTYPE CreateControlWindow(HWND parent, DWORD style, const RECT& rect,
                                                        UINT id, HWND* window) = 0;
};

template <>
inline constexpr const IID& kIidOf<IWindowedControl> = IID_IWindowedControl;

}  // namespace plat

#endif  // PLATFORM_COM_OLE_CONTROL_H_
