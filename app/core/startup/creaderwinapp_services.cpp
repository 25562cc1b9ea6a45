// The application host's services for the application object: safe
// reading mode with its notice and the elevated run of the file-type
// registration.
#include "app/core/config/creader_preferences.h"
#include "app/core/startup/creaderwinapp.h"
#include "app/core/startup/reader_sysutils.h"
#include "app/dialogs/creader_dlgsafereading.h"

int32_t CReaderWinApp::IsSafeReadingMode() { return Reader_GetPreferences().bSafeMode ? 1 : 0; }

void CReaderWinApp::ShowSafeReadingNotice(const CKL_WideString& address) {
  CReader_DlgSafeReading notice(address, m_pMainWnd);
  notice.DoModal();
}

int32_t CReaderWinApp::RunElevated(const CKL_WideString& command_line) {
  return Reader_RunElevated(command_line, 0);
}
