// A hook in a window's procedure: the program subclasses windows it did not
// make (dialogs, controls, windows of modules) to answer some of their
// messages itself. Several hooks may sit on one window; the newest sees a
// message first and passes it on to the next, the last to the window's own
// procedure. A hook is not itself a window and holds none of a window's
// data.
#ifndef APP_CHROME_LOOK_CKL_SUBCLASSWND_H_
#define APP_CHROME_LOOK_CKL_SUBCLASSWND_H_

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

class FwWnd;

// The procedure every hooked window has while it has hooks.
LRESULT Reader_SubClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CKL_SubClassWnd : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CKL_SubClassWnd() = default;
  // Unhooks first when still hooked.
  ~CKL_SubClassWnd() override;
  CKL_SubClassWnd(const CKL_SubClassWnd&) = delete;
  CKL_SubClassWnd& operator=(const CKL_SubClassWnd&) = delete;

  // The object's window handle (null for a null object: unhooks).
  virtual BOOL HookWindow(FwWnd* window);
  // Becomes the window's first hook; with null, leaves the window it was
  // hooked into. Answers TRUE.
  virtual BOOL HookWindow(HWND window);
  virtual BOOL IsHooked() const { return hooked_ != nullptr; }
  // The next hook's WindowProc, or the window's previous procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // WindowProc with the message the framework records as being handled on
  // this thread.
  virtual LRESULT Default();

  HWND GetHookedWindow() const { return hooked_; }
  CKL_SubClassWnd* GetNextHook() const { return next_; }

  // The first hook of window; null when it has none. Borrowed.
  static CKL_SubClassWnd* FindFirstHook(HWND window);
  // Windows with hooks (for tests and the program's exit check).
  static size_t GetHookedWindowCount();

 private:
  friend LRESULT Reader_SubClassProc(HWND, UINT, WPARAM, LPARAM);

  HWND hooked_ = nullptr;
  WNDPROC old_proc_ = nullptr;
  CKL_SubClassWnd* next_ = nullptr;
};

#endif  // APP_CHROME_LOOK_CKL_SUBCLASSWND_H_
