// The application host's services for the application object: safe
// reading mode with its notice and the elevated run of the file-type
// registration.
#include "app/core/config/creader_preferences.h"
#include "dialogs/creader_dlgsafereading.h"
#include "shell/desktop/creader_filetypereg.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_sysutils.h"

int32_t CReaderWinApp::IsSafeReadingMode() { return Reader_GetPreferences().bSafeMode ? 1 : 0; }

int32_t CReaderWinApp::IsScriptingEnabled() { return Reader_GetPreferences().bEnableJS ? 1 : 0; }

int32_t CReaderWinApp::GetMeasurementUnits() { return Reader_GetPreferences().nUnit; }

void CReaderWinApp::ShowSafeReadingNotice(const CKL_WideString& address) {
  CReader_DlgSafeReading notice(address, m_pMainWnd);
  notice.DoModal();
}

int32_t CReaderWinApp::RunElevated(const CKL_WideString& command_line) {
  return Reader_RunElevated(command_line, 0);
}

int32_t CReaderWinApp::IsFileTypeRegistered(const CKL_WideString& extension,
                                            const CKL_WideString& prog_id) {
  // Registered means: this program opens the type, under this ProgID.
  CReader_FileTypeReg type(CKL_WideString(u".") + extension, {});
  return type.IsOurs() &&
                 (prog_id.IsEmpty() || type.GetPreviousProgId().CompareNoCase(prog_id) == 0)
             ? 1
             : 0;
}

void CReaderWinApp::WriteFileTypeEntries(const CKL_WideString& extension,
                                         const CKL_WideString& prog_id,
                                         const CKL_WideString& description,
                                         const CKL_WideString& icon_path, int32_t icon_index) {
  CReader_FileTypeReg type(CKL_WideString(u".") + extension, {});
  type.SetIconFile(icon_path);
  type.Register(prog_id, description, icon_index);
}
