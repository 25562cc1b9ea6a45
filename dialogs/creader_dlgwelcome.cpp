#include "dialogs/creader_dlgwelcome.h"

#include "app/core/config/creader_preferences.h"

CReader_DlgWelcome::CReader_DlgWelcome(CReader_Preferences* preferences, FwWnd* parent)
    : FwDialog(kTemplateId, parent), preferences_(preferences) {}

void CReader_DlgWelcome::OnOK() {
  if (preferences_) preferences_->bShowWelcomeDlg = 0;
  FwDialog::OnOK();
}
