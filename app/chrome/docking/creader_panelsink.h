// What the owner of a frame whose panels are not windows of their own
// (its panes are named areas it fills itself) is told by the frame's dock
// layout.
#ifndef APP_CHROME_DOCKING_CREADER_PANELSINK_H_
#define APP_CHROME_DOCKING_CREADER_PANELSINK_H_

#include "base/ckl_bytestring.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CReader_PanelSink {
 public:
  virtual ~CReader_PanelSink() = default;
  // Non-zero when the owner showed its own menu for the tab group.
  virtual int OnContextMenu(HWND group, HWND window, POINT point) = 0;
  // The named panel's tab became active for the first time.
  virtual void OnPanelActivated(const CKL_ByteString& name) = 0;
  // The client rectangle of the named pane, after each layout or resize.
  virtual void OnPanelArea(const CKL_ByteString& name, int left, int top, int right, int bottom,
                           HWND frame) = 0;
};

#endif  // APP_CHROME_DOCKING_CREADER_PANELSINK_H_
