// Dialog 879: asks before all tabs close while the bookstore tab is
// active, with a check box that stops the question from then on.
#ifndef APP_DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_
#define APP_DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_

#include "platform/framework/fw_dialog.h"

class CReader_Preferences;

class CReader_DlgCloseBookstore : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 879;
  static constexpr int kDontAskAgain = 1514;

  // preferences: borrowed for the dialog's life; OK writes
  // bPromptCloseTabs into it (the caller saves the record).
  CReader_DlgCloseBookstore(CReader_Preferences* preferences, FwWnd* parent = nullptr);

  // IDOK ("Close Tabs") or IDCANCEL.
  void OnOK() override;

 private:
  CReader_Preferences* preferences_;
};

#endif  // APP_DIALOGS_CREADER_DLGCLOSEBOOKSTORE_H_
