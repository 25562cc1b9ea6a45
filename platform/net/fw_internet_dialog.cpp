// The credentials dialog a request answered 401 or 407 shows: a template
// written at run time, so the library needs no resource pack of its own.
#include <string>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/win_dialog.h"
#include "platform/net/fw_internet.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace fw_internet_dialog {

constexpr int kMaxField = 256;

struct Answer {
  std::u16string server;
  bool proxy = false;
  CKL_WideString user;
  CKL_WideString password;
};

CKL_WideString FieldText(HWND dialog, int id) {
  char16_t buffer[kMaxField + 1] = {};
  const UINT length = GetDlgItemTextW(dialog, id, buffer, kMaxField + 1);
  return CKL_WideString(buffer, static_cast<int>(length));
}

INT_PTR CredentialsProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    const auto* answer = reinterpret_cast<Answer*>(lparam);
    const std::u16string where =
        (answer->proxy ? u"The proxy " : u"The site ") + answer->server + u" asks for a login.";
    SetDlgItemTextW(dialog, kFwCredentialsServerId, where.c_str());
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* answer = reinterpret_cast<Answer*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const int id = static_cast<int>(wparam & 0xFFFF);
  if (id == IDOK && answer) {
    answer->user = FieldText(dialog, kFwCredentialsUserId);
    answer->password = FieldText(dialog, kFwCredentialsPasswordId);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace fw_internet_dialog

DWORD FwInternetErrorDlg(HWND parent, FwHttpFile* file, DWORD error, DWORD flags) {
  using namespace fw_internet_dialog;
  DWORD status = 0;
  if (!file || error != 0 || !(flags & FLAGS_ERROR_UI_FILTER_FOR_ERRORS) ||
      !file->QueryInfoStatusCode(status) ||
      (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ))
    return ERROR_SUCCESS;

  Answer answer;
  answer.server = plat::Utf8ToUtf16(file->ServerName());
  answer.proxy = status == HTTP_STATUS_PROXY_AUTH_REQ;
  plat::DialogTemplateWriter writer(
      DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 220, 96,
      u"Enter Network Password", u"MS Shell Dlg", 8);
  using W = plat::DialogTemplateWriter;
  writer.Item(W::kStatic, u"", 0, kFwCredentialsServerId, 7, 7, 206, 18)
      .Item(W::kStatic, u"&User name:", 0, 0xFFFF, 7, 31, 60, 10)
      .Item(W::kEdit, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kFwCredentialsUserId, 70, 29,
            143, 12)
      .Item(W::kStatic, u"&Password:", 0, 0xFFFF, 7, 50, 60, 10)
      .Item(W::kEdit, u"", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
            kFwCredentialsPasswordId, 70, 48, 143, 12)
      .Item(W::kButton, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 109, 75, 50, 14)
      .Item(W::kButton, u"Cancel", WS_TABSTOP, IDCANCEL, 163, 75, 50, 14);
  const INT_PTR chosen = DialogBoxIndirectParamW(nullptr, writer.Get(), parent, &CredentialsProc,
                                                 reinterpret_cast<LPARAM>(&answer));
  if (chosen != IDOK) return ERROR_CANCELLED;
  if (flags & (FLAGS_ERROR_UI_FLAGS_GENERATE_DATA | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS)) {
    if (answer.proxy)
      file->SetProxyCredentials(answer.user, answer.password);
    else
      file->SetCredentials(answer.user, answer.password);
  }
  return ERROR_INTERNET_FORCE_RETRY;
}
