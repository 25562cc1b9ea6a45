#include "app/objects/application/reader_passworddialog.h"

#include <mutex>
#include <vector>

#include "app/objects/application/ireader_apphost.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "reader_objects_ids.h"

namespace reader_password_dialog {

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id == IDOK) {
    auto* password = reinterpret_cast<CKL_WideString*>(GetWindowLongPtrW(dialog, DWLP_USER));
    HWND edit = GetDlgItem(dialog, IDC_PASSWORD_EDIT);
    const int length = edit ? GetWindowTextLengthW(edit) : 0;
    std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
    if (length > 0) GetWindowTextW(edit, text.data(), length + 1);
    *password = CKL_WideString(text.data());
    // The typed secret lives on in the caller's string only.
    for (char16_t& unit : text) unit = u'\0';
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace reader_password_dialog

void Reader_RegisterObjectResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_objects_pack());
  });
}

int32_t Reader_ShowPasswordDialog(HWND parent, CKL_WideString& password) {
  Reader_RegisterObjectResources();
  CKL_WideString typed;
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PASSWORD), parent,
                      reader_password_dialog::DialogProc, reinterpret_cast<LPARAM>(&typed));
  if (result != 1) return 0;
  password = typed;
  return 1;
}

int32_t IReader_AppHost::AskPassword(HWND parent, CKL_WideString& password) {
  return Reader_ShowPasswordDialog(parent, password);
}
