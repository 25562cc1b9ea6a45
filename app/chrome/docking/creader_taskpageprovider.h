// A page of the main frame's task pane, registered with the UI manager by
// the module that adds it. The provider owns the page's window; the pane
// asks it for its texts and, when first shown, for the window.
#ifndef APP_CHROME_DOCKING_CREADER_TASKPAGEPROVIDER_H_
#define APP_CHROME_DOCKING_CREADER_TASKPAGEPROVIDER_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CReader_TaskPageProvider {
 public:
  virtual ~CReader_TaskPageProvider() = default;
  // Called by the UI manager when it lets go of the provider.
  virtual void Release() {}
  // The page's key.
  virtual CKL_ByteString GetName() { return {}; }
  // The pane's caption while the page shows.
  virtual CKL_WideString GetCaption() { return {}; }
  // The page's item in the page menu (the name when the title is empty).
  virtual CKL_WideString GetTitle() { return {}; }
  virtual CKL_WideString GetTooltip() { return {}; }
  // Returns the page's window, made as a child of parent (owned by the
  // provider), or null when it cannot be made.
  virtual HWND CreatePageWindow(HWND parent) {
    (void)parent;
    return nullptr;
  }
  // The page is about to be shown in pane.
  virtual void OnPageActivating(HWND pane) { (void)pane; }
};

#endif  // APP_CHROME_DOCKING_CREADER_TASKPAGEPROVIDER_H_
