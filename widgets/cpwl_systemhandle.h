// CPWL_SystemHandle: the services the host gives windowless widgets
// (repainting, clipboard, cursor, popup menus, native fonts, timers, key
// state and the clock). The application implements it; tests install their
// own.
#ifndef WIDGETS_CPWL_SYSTEMHANDLE_H_
#define WIDGETS_CPWL_SYSTEMHANDLE_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_systemtime.h"
#include "base/kl_types.h"

class CPDF_Document;
class CPDF_Font;

// The host's window and menu handles; the widgets only pass them on.
using PWL_WindowHandle = void*;
using PWL_MenuHandle = void*;
// Called on every tick of a widget timer with the timer's id.
using PWL_TimerProc = void (*)(KL_INT32 timer_id);

// Cursor kinds a widget asks the host to show.
constexpr KL_INT32 PWL_CURSOR_ARROW = 0;
constexpr KL_INT32 PWL_CURSOR_NESW = 1;    // lower-left resize grip
constexpr KL_INT32 PWL_CURSOR_NWSE = 2;    // lower-right resize grip
constexpr KL_INT32 PWL_CURSOR_IBEAM = 3;   // horizontal text
constexpr KL_INT32 PWL_CURSOR_VIBEAM = 4;  // text that does not run horizontally
constexpr KL_INT32 PWL_CURSOR_HAND = 5;    // buttons

// The virtual operations keep this order; the destructor is the last.
class CPWL_SystemHandle {
 public:
  // Marks the device rectangle of the window for repainting, without erasing.
  virtual void InvalidateRect(PWL_WindowHandle window, KL_RECT rect) = 0;
  // The clipboard's Unicode text; empty when there is none.
  virtual CKL_WideString GetClipboardText(PWL_WindowHandle window) = 0;
  // False for a null window or when the clipboard refuses.
  virtual bool SetClipboardText(PWL_WindowHandle window, const CKL_WideString& text) = 0;
  virtual void ClientToScreen(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) = 0;
  virtual void ScreenToClient(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) = 0;
  // One of the PWL_CURSOR_ kinds; other kinds change nothing.
  virtual void SetCursor(KL_INT32 kind) = 0;
  virtual PWL_MenuHandle CreatePopupMenu() = 0;
  // Command id 0 appends a separator and ignores the caption.
  virtual bool AppendMenuItem(PWL_MenuHandle menu, KL_INT32 command_id,
                              const CKL_WideString& caption) = 0;
  virtual bool EnableMenuItem(PWL_MenuHandle menu, KL_INT32 command_id, bool enabled) = 0;
  // Shows the menu at the screen point and returns the chosen command, 0 for
  // none.
  virtual KL_INT32 TrackPopupMenu(PWL_MenuHandle menu, KL_INT32 x, KL_INT32 y,
                                  PWL_WindowHandle owner) = 0;
  virtual void DestroyMenu(PWL_MenuHandle menu) = 0;
  // Face names cross these two as PDF text strings: the first installed
  // TrueType face for the charset, empty when none; whether a TrueType face
  // of that name exists for the charset.
  virtual CKL_ByteString GetNativeFaceName(KL_INT32 charset) = 0;
  virtual bool HasNativeFace(KL_BYTE charset, const CKL_ByteString& face_name) = 0;
  // The face name is in the system code page. Borrowed: the font belongs
  // to the document; null when no font can be made.
  virtual CPDF_Font* CreatePDFFont(CPDF_Document* document, const CKL_ByteString& face_name,
                                   KL_BYTE charset) = 0;
  // Starts a periodic timer without window that calls proc with its id;
  // returns the id, 0 when none started.
  virtual KL_INT32 SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) = 0;
  virtual void KillTimer(KL_INT32 timer_id) = 0;
  virtual bool IsShiftKeyDown() = 0;
  virtual bool IsCtrlKeyDown() = 0;
  virtual bool IsAltKeyDown() = 0;
  virtual bool IsInsertKeyToggled() = 0;
  virtual SYSTEMTIME GetLocalTime() = 0;
  virtual ~CPWL_SystemHandle() = default;
};

#endif  // WIDGETS_CPWL_SYSTEMHANDLE_H_
