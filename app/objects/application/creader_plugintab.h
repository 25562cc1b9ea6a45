// What a plug-in hands the program when it opens a window of its own as a
// document tab: a close record (the frame keeps a copy) or a window handler
// (borrowed; the plug-in keeps it alive while the tab is open).
#ifndef APP_OBJECTS_APPLICATION_CREADER_PLUGINTAB_H_
#define APP_OBJECTS_APPLICATION_CREADER_PLUGINTAB_H_

#include <cstdint>

#include "platform/system/win_fwd.h"

// Asked before the tab closes, with the record's user data and the window
// of the tab's view (null without one); 0 keeps the tab open.
typedef int32_t (*Reader_PluginCloseProc)(void* user_data, HWND view);

// The close record. size counts the bytes the plug-in filled; the frame's
// copy takes at most its own size and zeroes what the plug-in left out.
struct CReader_PluginCloseInfo {
  int32_t size;
  void* user_data;
  Reader_PluginCloseProc on_close;  // may be null
};

// Told about the tab's view; never deleted by the program.
class CReader_PluginWndHandler {
 public:
  virtual ~CReader_PluginWndHandler() = default;
  // view is null when the frame has no active view.
  virtual void OnActivate(HWND view) = 0;
  virtual void OnDeactivate(HWND view) = 0;
  // The view's client rectangle after WM_SIZE (left and top are 0).
  virtual void OnSize(HWND view, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // The view got the focus; reserved is 0.
  virtual void OnSetFocus(HWND view, int32_t reserved) = 0;
  virtual void OnClose(HWND view) = 0;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PLUGINTAB_H_
