// Dialog 1053 "Welcome", shown once at the end of start-up while the
// preference bShowWelcomeDlg is set.
#ifndef DIALOGS_CREADER_DLGWELCOME_H_
#define DIALOGS_CREADER_DLGWELCOME_H_

#include "platform/framework/fw_dialog.h"

class CReader_Preferences;

class CReader_DlgWelcome : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 1053;

  // preferences: borrowed for the dialog's life; OK clears bShowWelcomeDlg
  // in it (the caller saves the record).
  explicit CReader_DlgWelcome(CReader_Preferences* preferences, FwWnd* parent = nullptr);

  void OnOK() override;

 private:
  CReader_Preferences* preferences_;
};

#endif  // DIALOGS_CREADER_DLGWELCOME_H_
