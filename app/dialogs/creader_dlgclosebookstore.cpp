#include "app/dialogs/creader_dlgclosebookstore.h"

#include "app/core/config/creader_preferences.h"

CReader_DlgCloseBookstore::CReader_DlgCloseBookstore(CReader_Preferences* preferences,
                                                     FwWnd* parent)
    : FwDialog(kTemplateId, parent), preferences_(preferences) {}

void CReader_DlgCloseBookstore::OnOK() {
  if (preferences_)
    preferences_->bPromptCloseTabs = IsDlgButtonChecked(kDontAskAgain) == BST_CHECKED ? 0 : 1;
  FwDialog::OnOK();
}
