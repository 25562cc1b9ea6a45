#include "media/core/media_dialogs.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace {

constexpr DWORD kMaxErrorText = 512;

}  // namespace

CKL_WideString Media_BrowseMediaFile(CReader_App* app, const CKL_WideString& filter,
                                     FwWnd* parent) {
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      filter.IsEmpty() ? nullptr : static_cast<const char16_t*>(filter), parent);
  if (dialog.DoModal() != IDOK) return CKL_WideString();
  const CKL_WideString path = dialog.GetPathName();
  // The file was there when chosen; it must also be readable now.
  SetLastError(0);
  HANDLE file = CreateFileW(static_cast<const char16_t*>(path), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return Media_ReportSystemError(app) ? path : CKL_WideString();
}

int Media_ReportSystemError(CReader_App* app) {
  const DWORD error = GetLastError();
  if (error == 0) return 1;
  char16_t text[kMaxErrorText + 1] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, kMaxErrorText, nullptr);
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (length > 0 && ui)
    ui->MessageBox(CKL_WideString(text), 0, CKL_WideString(), nullptr, 0, nullptr);
  return 0;
}
