#include "bookstore/creader_dlgupdateprompt.h"

#include "app/core/log/reader_log.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/reader_openlink.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_updatecheck.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

CReader_DlgUpdatePrompt::CReader_DlgUpdatePrompt(FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent) {}

CKL_WideString CReader_DlgUpdatePrompt::DescriptionText(const CKL_WideString& desc) {
  CKL_WideString text;
  for (int i = 0; i < desc.GetLength(); ++i) {
    if (desc[i] == u'\\' && i + 1 < desc.GetLength() &&
        (desc[i + 1] == u'r' || desc[i + 1] == u'n')) {
      text += desc[i + 1] == u'r' ? u'\r' : u'\n';
      ++i;
    } else {
      text += desc[i];
    }
  }
  return text;
}

BOOL CReader_DlgUpdatePrompt::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!big_font_) big_font_ = MakeFont(21, FW_BOLD);
  if (!small_font_) small_font_ = MakeFont(19, FW_BOLD);
  if (link_.SubclassDlgItem(kLink, this)) {
    ::SendMessageW(link_.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(big_font_), FALSE);
    ::ShowWindow(link_.m_hWnd, SW_HIDE);
  }
  if (description_.SubclassDlgItem(kDescription, this)) {
    description_.SetTextColor(bookstore::kStoreTextColor);
    ::SendMessageW(description_.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
    ::ShowWindow(description_.m_hWnd, SW_HIDE);
  }
  ResizeWithoutMoving(460, 300);
  AttachButton(button_, kButton, 153, 227, 153, 38, u"LoginDlg\\tv_ok.png",
               u"LoginDlg\\tv_ok_hot.png");
  button_.SetCaption(u"确定", big_font_);
  AttachButton(close_, kClose, 431, 15, 14, 14, u"LoginDlg\\tv_Login_close.png",
               u"LoginDlg\\tv_Login_close_hot.png");
  Ask();
  return TRUE;
}

void CReader_DlgUpdatePrompt::Ask() {
  const CKL_WideString body = Reader_UpdateCheckQuery();
  const CKL_WideString reply =
      Reader_PostRequest(Reader_GetStoreAddress(StoreAddress::Client), body, true);
  if (reply.IsEmpty()) {
    status_ = u"更新失败!";
    return;
  }
  CReader_ServiceReply parsed(reply);
  if (!parsed.IsSuccess()) {
    status_ = parsed.GetErrorMessage(ServiceRequestKind::UpdateCheck);
    Reader_Log(u"更新功能获取更新信息时失败:%s", static_cast<const char16_t*>(reply));
    return;
  }
  if (parsed.GetInteger(u"isNew") != 1) {
    status_ = u"您的客户端已经是最新版本！";
    return;
  }
  const CReader_ServiceReply* version = parsed.GetObject(u"version");
  if (!version) {
    status_ = u"服务器返回版本信息有误！";
    Reader_Log(u"更新功能获取版本信息有误:%s", static_cast<const char16_t*>(reply));
    return;
  }
  CKL_WideString url = version->GetString(u"url");
  url.Remove(u'\\');
  // The address comes from the reply: only a web address reaches the
  // browser, through the link or the button.
  if (!Reader_IsSafeLink(url)) url.Empty();
  address_ = url;
  if (link_.m_hWnd) {
    ::SetWindowTextW(link_.m_hWnd,
                     static_cast<const char16_t*>(
                         u"可升级至 : " + Reader_UpdateDisplayName(version->GetString(u"name"),
                                                                   version->GetString(u"no"))));
    if (!url.IsEmpty()) link_.SetURL(url);
    PlaceControl(kLink, 90, 90, 250, 25);
    ::ShowWindow(link_.m_hWnd, SW_SHOW);
  }
  button_.SetCaption(u"下载");
  if (description_.m_hWnd) {
    PlaceControl(kDescription, 90, 120, 280, 97);
    const CKL_WideString desc = DescriptionText(version->GetString(u"desc"));
    ::SetWindowTextW(description_.m_hWnd, static_cast<const char16_t*>(desc));
    const int lines = static_cast<int>(::SendMessageW(description_.m_hWnd, EM_GETLINECOUNT, 0, 0));
    ::ShowScrollBar(description_.m_hWnd, SB_VERT, lines > 5 ? TRUE : FALSE);
    ::ShowWindow(description_.m_hWnd, SW_SHOW);
  }
}

void CReader_DlgUpdatePrompt::OnOK() {
  if (!address_.IsEmpty()) Reader_OpenLink(address_);
  EndDialog(IDOK);
}

BOOL CReader_DlgUpdatePrompt::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id == kButton) {
    OnOK();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && id == kClose) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CReader_StoreDialog::OnCommand(wParam, lParam);
}

void CReader_DlgUpdatePrompt::DrawTexts(HDC dc, const RECT& client) {
  (void)client;
  if (status_.IsEmpty()) return;
  DrawStoreText(dc, big_font_, bookstore::kStoreTextColor, status_, RECT{0, 120, 460, 160},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
