// The progress of a local import: a bar, a label, a counter and a cancel
// button. "取消" and Esc cancel the import and hide the dialog; the close
// button cancels and leaves the dialog to the worker, which hides it when
// it stops; Enter does nothing.
#ifndef PLUGINS_TANVIKSTORE_UI_CIMPORTPROGRESSDLG_H_
#define PLUGINS_TANVIKSTORE_UI_CIMPORTPROGRESSDLG_H_

#include "plugins/tanvikstore/ui/store_dialog.h"

class CImportProgressDlg : public CStoreSkinDialog {
 public:
  static constexpr UINT kTemplate = 1132;
  static constexpr UINT kCancelButton = 5200;
  static constexpr UINT kCloseButton = 5201;
  explicit CImportProgressDlg(FwWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CIMPORTPROGRESSDLG_H_
