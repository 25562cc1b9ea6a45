// A control bar made from a dialog template: its controls command the
// frame, and at idle each control is enabled or disabled by the frame's
// update handlers for its id (disabled when nothing handles it).
#ifndef PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_
#define PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_

#include "platform/framework/fw_control_bar.h"

class FwDialogBar : public FwControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Creates the template of the current resource module as a child dialog
  // of parent with the window id, the CBRS_* bits of style as the bar's
  // style and the rest as window styles; the bar's default size is the
  // dialog's. The bar is shown (the frame's layout places it). FALSE when
  // the template or the window could not be made.
  BOOL Create(FwWnd* parent, UINT template_id, UINT style, UINT id);
  BOOL Create(FwWnd* parent, LPCWSTR template_name, UINT style, UINT id);

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;
  // The creation record: class "FwControlBar", WS_CHILD | WS_CLIPSIBLINGS.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
};

#endif  // PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_
