// The application's About command.
#include "app/objects/application/creader_app.h"
#include "shell/startup/creader_aboutdlg.h"
#include "shell/startup/creaderwinapp.h"

void CReaderWinApp::OnAppAbout() {
  // The program has no resource package of pictures yet: the box shows
  // its texts and credits over a plain background, or the pictures an
  // installation names.
  CReader_AboutDlg dialog(nullptr, app_ ? app_->GetDeploymentStore() : switches_.get(), nullptr);
  dialog.DoModal();
}
