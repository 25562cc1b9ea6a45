// The table through which the kit asks the program about toolbars,
// shortcuts and modes. The program installs one process-wide object before
// its main frame. The kit calls GetShortcut for every shortcut label it
// shows, GetToolbarName when it names a toolbar in saved state,
// OnButtonCommand when a toolbar button sends its command,
// IsTabbedToolbarMode/IsClassicToolbarPreferred for the large-image mode,
// and IsFullScreen/GetMainFrame where full-screen handling and popup owners
// need them. WaitForActiveView, UsesBuiltInLanguage and IsAppFlagPairSet
// are offered to the program's own code; the kit does not call them.
#ifndef PLATFORM_KIT_KIT_HOST_CALLBACKS_H_
#define PLATFORM_KIT_KIT_HOST_CALLBACKS_H_

#include <string>

#include "platform/win/win_accel.h"

class FwFrameWnd;

class KitHostCallbacks {
 public:
  virtual ~KitHostCallbacks() = default;
  // The name of the toolbar whose window is toolbar; empty when none.
  virtual void GetToolbarName(std::u16string& out, HWND toolbar) { out.clear(); }
  // The shortcut of command: flags (FVIRTKEY, FSHIFT, FCONTROL, FALT) and
  // key; {0, 0, 0} when none.
  virtual void GetShortcut(ACCEL& out, UINT command) { out = ACCEL{0, 0, 0}; }
  virtual BOOL IsClassicToolbarPreferred() { return TRUE; }
  virtual BOOL IsTabbedToolbarMode() { return FALSE; }
  virtual BOOL IsFullScreen() { return FALSE; }
  virtual FwFrameWnd* GetMainFrame() { return nullptr; }
  virtual void OnButtonCommand(UINT command) {}
  virtual BOOL WaitForActiveView() { return TRUE; }
  virtual BOOL UsesBuiltInLanguage() { return TRUE; }
  virtual BOOL IsAppFlagPairSet() { return FALSE; }

  // The installed table (borrowed), or null. Setting does not take
  // ownership; the program deletes its table after clearing it.
  static KitHostCallbacks* Get();
  static void Set(KitHostCallbacks* callbacks);
};

#endif  // PLATFORM_KIT_KIT_HOST_CALLBACKS_H_
