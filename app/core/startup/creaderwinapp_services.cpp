// The application host's services for the application object: safe
// reading mode with its notice, the elevated run of the file-type
// registration and the recent-file list.
#include "app/core/config/creader_preferences.h"
#include "app/core/shell/creader_filetypereg.h"
#include "app/core/startup/creaderwinapp.h"
#include "app/core/startup/reader_sysutils.h"
#include "app/dialogs/creader_dlgsafereading.h"
#include "platform/framework/fw_recent_file_list.h"

namespace creaderwinapp_services {

// The recent-file list's display length after a reset, in characters.
constexpr int kRecentDisplayLength = 30;

}  // namespace creaderwinapp_services

int32_t CReaderWinApp::IsSafeReadingMode() { return Reader_GetPreferences().bSafeMode ? 1 : 0; }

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

void CReaderWinApp::GetRecentFiles(CKL_WideStringArray* files) {
  if (!m_pRecentFileList || !files) return;
  for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
    const CKL_WideString name = (*m_pRecentFileList)[i];
    if (!name.IsEmpty()) files->Add(name);
  }
}

void CReaderWinApp::RemoveRecentFile(const CKL_WideString& path) {
  if (!m_pRecentFileList || path.IsEmpty()) return;
  for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
    if ((*m_pRecentFileList)[i].CompareNoCase(static_cast<const char16_t*>(path)) == 0) {
      m_pRecentFileList->Remove(i);
      return;
    }
  }
}

void CReaderWinApp::AddRecentFile(const CKL_WideString& path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(static_cast<const char16_t*>(path));
}

void CReaderWinApp::ResetRecentFileList() {
  if (!m_pRecentFileList) return;
  FwRecentFileList* old = m_pRecentFileList;
  m_pRecentFileList = new FwRecentFileList(old->GetFirstId(), old->GetSection().c_str(),
                                           old->GetEntryFormat().c_str(), old->GetSize(),
                                           creaderwinapp_services::kRecentDisplayLength);
  delete old;
}
