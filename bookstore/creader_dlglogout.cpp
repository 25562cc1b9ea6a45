#include "bookstore/creader_dlglogout.h"

#include "app/chrome/chrome_host.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_servicequery.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_signin.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace dlg_logout {

constexpr const char16_t* kExplanation =
    u"请选择您的操作。退出登录后，您可以使用其他账户重新登录。";

void ShowWarning(const CKL_WideString& text) {
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, MB_ICONEXCLAMATION | MB_OK, u"", nullptr, 0, nullptr);
}

}  // namespace dlg_logout

CReader_DlgLogout::CReader_DlgLogout(FwWnd* parent) : CReader_StoreDialog(kTemplateId, parent) {}

BOOL CReader_DlgLogout::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(21, FW_BOLD);
  ResizeWithoutMoving(464, 300);
  AttachButton(sign_out_, kSignOut, 68, 212, 154, 37, u"LoginDlg\\tv_Logout_logout.png",
               u"LoginDlg\\tv_Logout_logout_hot.png");
  AttachButton(close_, bookstore::kStoreCloseButton, 435, 15, 14, 14,
               u"LoginDlg\\tv_Login_close.png", u"LoginDlg\\tv_Login_close_hot.png");
  return TRUE;
}

void CReader_DlgLogout::OnSignOut() {
  // A click that comes after the dialog ended (still on screen until its
  // loop returns) sends nothing.
  if (busy_ || ended_) return;
  busy_ = true;
  FwApp* app = FwGetApp();
  if (!app || !app->GetMainWnd()) {
    busy_ = false;
    return;
  }
  HCURSOR old_cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  auto stay_open = [&] {
    busy_ = false;
    ::SetCursor(old_cursor);
  };
  const CKL_WideString api = Reader_GetStoreAddress(StoreAddress::Api);
  // The token goes only where nobody on the way can read it.
  // (An address not configured is left to the request, which logs it and
  // shows nothing.)
  if (!api.IsEmpty() && !Reader_MaySendSecretTo(api)) {
    Reader_Log(u"注销失败:%s",
               static_cast<const char16_t*>(u"不通过未加密的连接发送令牌,URL为:" + api));
    dlg_logout::ShowWarning(u"服务器地址解析失败，请检查你的网络。");
    stay_open();
    return;
  }
  CReader_AccountFields* account = Reader_ChromeGetAccountFields();
  const CKL_WideString body = Reader_BuildServiceQuery(kStoreActionLogout, kStoreReturnType, u"") +
                              u"&token=" + (account ? account->token : CKL_WideString());
  const CKL_WideString reply = Reader_PostRequest(api, body, true);
  if (reply.IsEmpty()) {
    stay_open();
    return;
  }
  CReader_ServiceReply parsed(reply);
  bool signed_out = parsed.IsSuccess();
  if (!signed_out) {
    Reader_Log(u"注销失败:%s", static_cast<const char16_t*>(reply));
    dlg_logout::ShowWarning(parsed.GetErrorMessage(ServiceRequestKind::SignOut));
    // The service no longer knows the sign-in: signed out all the same.
    signed_out = parsed.GetErrorCode() == 1;
  }
  if (!signed_out) {
    stay_open();
    return;
  }
  m_nResult = 1;
  ::SetCursor(old_cursor);
  ended_ = true;
  EndDialog(IDOK);
  busy_ = false;
}

BOOL CReader_DlgLogout::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CReader_StoreDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kSignOut:
    case IDOK:
      OnSignOut();
      return TRUE;
    case bookstore::kStoreCloseButton:
      EndDialog(kClosed);
      return TRUE;
    default:
      return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
}

void CReader_DlgLogout::DrawTexts(HDC dc, const RECT& client) {
  (void)client;
  DrawStoreText(dc, font_, bookstore::kStoreTextColor, dlg_logout::kExplanation, kTextArea,
                DT_LEFT | DT_WORDBREAK);
}
