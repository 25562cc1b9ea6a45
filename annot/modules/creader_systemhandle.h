// The "SystemHandle" module and its service object, the window system's side
// of the windowless widgets: repaint requests, clipboard text, cursors,
// popup menus, installed fonts, timers, key states and the clock. Widgets
// and form code reach it with Reader_GetSystemHandle.
#ifndef ANNOT_MODULES_CREADER_SYSTEMHANDLE_H_
#define ANNOT_MODULES_CREADER_SYSTEMHANDLE_H_

#include <memory>

#include "app/objects/application/creader_module.h"
#include "app/objects/application/ireader_app.h"
#include "widgets/cpwl_systemhandle.h"

class CReader_App;

class CReader_SystemHandle : public CPWL_SystemHandle {
 public:
  explicit CReader_SystemHandle(CReader_App* app) : app_(app) {}

  void InvalidateRect(PWL_WindowHandle window, KL_RECT rect) override;
  CKL_WideString GetClipboardText(PWL_WindowHandle window) override;
  // Empties the clipboard before it allocates, so a failed allocation
  // leaves it empty and answers false.
  bool SetClipboardText(PWL_WindowHandle window, const CKL_WideString& text) override;
  void ClientToScreen(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) override;
  void ScreenToClient(PWL_WindowHandle window, KL_INT32& x, KL_INT32& y) override;
  // Kinds 1, 2, 4 and 5 are the annotation handler manager's cursors 5, 7,
  // 3 and 0, asked for at each call.
  void SetCursor(KL_INT32 kind) override;
  PWL_MenuHandle CreatePopupMenu() override;
  bool AppendMenuItem(PWL_MenuHandle menu, KL_INT32 command_id,
                      const CKL_WideString& caption) override;
  // True when the item was greyed before.
  bool EnableMenuItem(PWL_MenuHandle menu, KL_INT32 command_id, bool enabled) override;
  KL_INT32 TrackPopupMenu(PWL_MenuHandle menu, KL_INT32 x, KL_INT32 y,
                          PWL_WindowHandle owner) override;
  void DestroyMenu(PWL_MenuHandle menu) override;
  // Both answer from a cache of the whole process (found and not found,
  // by charset and family) that ForgetNativeFaces empties.
  CKL_ByteString GetNativeFaceName(KL_INT32 charset) override;
  bool HasNativeFace(KL_BYTE charset, const CKL_ByteString& face_name) override;
  // The installed fonts changed (WM_FONTCHANGE): the native-face answers
  // are asked again. Never fails.
  static void ForgetNativeFaces();
  CPDF_Font* CreatePDFFont(CPDF_Document* document, const CKL_ByteString& face_name,
                           KL_BYTE charset) override;
  // Thread timers without window, shared by all widgets through one table.
  KL_INT32 SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) override;
  void KillTimer(KL_INT32 timer_id) override;
  bool IsShiftKeyDown() override;
  bool IsCtrlKeyDown() override;
  bool IsAltKeyDown() override;
  // The toggle state, not whether the key is down.
  bool IsInsertKeyToggled() override;
  SYSTEMTIME GetLocalTime() override;

 private:
  CReader_App* app_;
};

class CReader_SystemHandleModule : public CReader_Module {
 public:
  CReader_SystemHandleModule(HINSTANCE instance, CReader_App* app);
  CReader_SystemHandleModule(const CReader_SystemHandleModule&) = delete;
  CReader_SystemHandleModule& operator=(const CReader_SystemHandleModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "SystemHandle"; }
  CReader_SystemHandle* GetSystemHandle() const { return handle_.get(); }

 private:
  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_SystemHandle> handle_;
};

// The module's factory (first entry of the module table).
CReader_Module* Reader_CreateSystemHandleModule(HINSTANCE instance, CReader_App* app);

// Borrowed: the service of the "SystemHandle" module; null without it.
CReader_SystemHandle* Reader_GetSystemHandle(IReader_App* app);

#endif  // ANNOT_MODULES_CREADER_SYSTEMHANDLE_H_
