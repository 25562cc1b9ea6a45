// The program's answers to the kit's questions about toolbars, shortcuts
// and modes. The application's start-up installs the one instance before
// the main frame exists (Reader_InstallKitCallbacks).
#ifndef APP_OBJECTS_UI_CREADER_KITCALLBACKS_H_
#define APP_OBJECTS_UI_CREADER_KITCALLBACKS_H_

#include "platform/kit/kit_host_callbacks.h"

// The language command id of the built-in language.
inline constexpr int kReaderBuiltInLanguageId = 49001;

class CReader_KitCallbacks : public KitHostCallbacks {
 public:
  // The last toolbar of the UI manager's list that is not a drop-down
  // toolbar and whose kit window is toolbar.
  void GetToolbarName(std::u16string& out, HWND toolbar) override;
  // The shortcut table's entry; in tabbed-toolbar mode a command without
  // one falls back through the start menu's item name to the menu bar's
  // command. {0, 0, 0} when none.
  void GetShortcut(ACCEL& out, UINT command) override;
  // "TabbedToolbar" under "Windows\Toolbars" is 0.
  BOOL IsClassicToolbarPreferred() override;
  BOOL IsTabbedToolbarMode() override;
  BOOL IsFullScreen() override;
  FwFrameWnd* GetMainFrame() override;
  // The first button of that command on a toolbar other than "Format" and
  // "Property", to the main frame's toolbar manager.
  void OnButtonCommand(UINT command) override;
  // While the active view's background job runs, waits for it (serving
  // messages other threads send to this one meanwhile) and answers FALSE;
  // TRUE at once when the view-mode flag is set or nothing runs.
  BOOL WaitForActiveView() override;
  BOOL UsesBuiltInLanguage() override;
  BOOL IsAppFlagPairSet() override;
};

// Installs the one instance unless a table is installed already; the
// instance lives until the program ends.
void Reader_InstallKitCallbacks();

#endif  // APP_OBJECTS_UI_CREADER_KITCALLBACKS_H_
