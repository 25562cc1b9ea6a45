// Dialog 252: asks at start-up whether the program should become the
// default PDF viewer, with the check box that keeps the question coming
// (bCheckRegister). "&Yes" ends the dialog with IDOK, "&No" with IDCANCEL;
// both store the check box first.
#ifndef DIALOGS_CPDF_DLGDEFAULTVIEWER_H_
#define DIALOGS_CPDF_DLGDEFAULTVIEWER_H_

#include "platform/framework/fw_dialog.h"

class CReader_Preferences;

class CPDF_DlgDefaultViewer : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 252;
  static constexpr int kAlwaysCheckBox = 1064;
  // The window caption: the product's display name.
  static constexpr UINT kCaptionString = 62010;

  // preferences: borrowed for the dialog's life; its bCheckRegister is
  // shown and receives the check box (the caller saves the record).
  explicit CPDF_DlgDefaultViewer(CReader_Preferences* preferences, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void StoreCheckBox();

  CReader_Preferences* preferences_;
};

#endif  // DIALOGS_CPDF_DLGDEFAULTVIEWER_H_
