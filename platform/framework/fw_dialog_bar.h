// A control bar made from a dialog template: its controls command the
// frame, and at idle each control is enabled or disabled by the frame's
// update handlers for its id (disabled when nothing handles it).
#ifndef PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_
#define PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_

#include "platform/controls/win_dialog.h"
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
  // The same from a template in memory of template_size bytes (borrowed
  // for the call), made a window of the class "FwControlBar": the
  // dialog-initialisation data of template_id comes from the current
  // resource module, and damaged data fails the creation.
  BOOL CreateIndirect(FwWnd* parent, LPCDLGTEMPLATEW dialog_template, size_t template_size,
                      UINT template_id, UINT style, UINT id);

  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;
  // The creation record: class "FwControlBar", WS_CHILD | WS_CLIPSIBLINGS.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

 private:
  // The common steps; make creates the dialog window from the record.
  BOOL CreateWith(FwWnd* parent, UINT style, UINT id,
                  HWND (*make)(const CREATESTRUCTW& cs, const void* context), const void* context,
                  UINT init_id);
};

#endif  // PLATFORM_FRAMEWORK_FW_DIALOG_BAR_H_
