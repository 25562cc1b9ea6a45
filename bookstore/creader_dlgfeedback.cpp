#include "bookstore/creader_dlgfeedback.h"

#include "app/chrome/creader_styles.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_servicequery.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_servicereply.h"
#include "bookstore/reader_requestutils.h"
#include "bookstore/reader_servicerequest.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace dlg_feedback {

void Show(const CKL_WideString& text, uint32_t style) {
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, style, u"", nullptr, 0, nullptr);
}

bool IsPhoneChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'-' || c == u'(' || c == u')';
}

}  // namespace dlg_feedback

CReader_DlgFeedback::CReader_DlgFeedback(FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent) {}

CReader_DlgFeedback::~CReader_DlgFeedback() {
  if (content_brush_) ::DeleteObject(content_brush_);
}

BOOL CReader_DlgFeedback::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(20, FW_NORMAL);
  if (!content_brush_) content_brush_ = ::CreateSolidBrush(kContentBack);
  ResizeWithoutMoving(460, 412);
  AttachButton(send_, kSend, 60, 322, 153, 38, u"LoginDlg\\tv_about_ok.png",
               u"LoginDlg\\tv_about_ok_hot.png");
  AttachButton(cancel_, kCancel, 247, 322, 153, 38, u"LoginDlg\\tv_feedback_cancel.png",
               u"LoginDlg\\tv_feedback_cancel_hot.png");
  AttachButton(close_, bookstore::kStoreCloseButton, 431, 15, 14, 14,
               u"LoginDlg\\tv_Login_close.png", u"LoginDlg\\tv_Login_close_hot.png");
  const struct {
    int id;
    const char16_t* text;
    RECT place;  // left, top, width, height
  } types[] = {{kFault, u"故障投诉", {32, 90, 90, 22}},
               {kImprovement, u"改善意见", {132, 90, 90, 22}},
               {kOther, u"其他", {232, 90, 60, 22}}};
  for (int i = 0; i < 3; ++i) {
    if (!types_[i].SubclassDlgItem(static_cast<UINT>(types[i].id), this)) continue;
    ::SetWindowTextW(types_[i].m_hWnd, types[i].text);
    ::SendMessageW(types_[i].m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    types_[i].SetChecked(false);
    PlaceControl(types[i].id, types[i].place.left, types[i].place.top, types[i].place.right,
                 types[i].place.bottom);
  }
  const struct {
    CReader_TextEdit* edit;
    int id;
    const char16_t* hint;
    RECT place;
  } edits[] = {{&content_, kContent, u"意见反馈内容", {32, 120, 401, 100}},
               {&phone_, kPhone, u"电话：", {117, 235, 219, 20}},
               {&email_, kEmail, u"邮箱：", {117, 280, 219, 20}}};
  for (const auto& e : edits) {
    if (!e.edit->SubclassDlgItem(static_cast<UINT>(e.id), this)) continue;
    ::SendMessageW(e.edit->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    e.edit->SetTextColor(kTextColor);
    e.edit->SetHint(e.hint);
    PlaceControl(e.id, e.place.left, e.place.top, e.place.right, e.place.bottom);
  }
  content_.m_nMaxLines = 5;
  content_.m_nMaxLength = 500;
  phone_.m_nMaxLength = 20;
  return TRUE;
}

void CReader_DlgFeedback::ChooseType(int id) {
  static constexpr int kIds[] = {kFault, kImprovement, kOther};
  static constexpr const char16_t* kTypes[] = {u"1", u"2", u"3"};
  for (int i = 0; i < 3; ++i) {
    types_[i].SetChecked(kIds[i] == id);
    if (kIds[i] == id) type_ = kTypes[i];
    if (types_[i].m_hWnd) ::InvalidateRect(types_[i].m_hWnd, nullptr, TRUE);
  }
}

CKL_WideString CReader_DlgFeedback::TextOf(const CReader_TextEdit& edit) const {
  CKL_WideString text = FwGetWindowText(edit.m_hWnd);
  text.TrimLeft();
  text.TrimRight();
  // A hint left in place is no text.
  if (!edit.GetHint().IsEmpty() && text == edit.GetHint()) text.Empty();
  return text;
}

CKL_WideString CReader_DlgFeedback::CheckInput(const CKL_WideString& type,
                                               const CKL_WideString& content,
                                               const CKL_WideString& phone,
                                               const CKL_WideString& email) {
  if (type.IsEmpty()) return u"请选择意见反馈类型";
  if (content.IsEmpty() || !Reader_HasNoMarkupChars(content))
    return u"意见反馈内容不为空且不含<、>、/三种字符，请重新填写";
  if (!email.IsEmpty() && !Reader_IsValidEmail(email)) return u"邮箱格式错误，请重新填写";
  for (int i = 0; i < phone.GetLength(); ++i)
    if (!dlg_feedback::IsPhoneChar(phone[i])) return u"请填写正确的电话，其由数字、-、(、)组成。";
  return CKL_WideString();
}

void CReader_DlgFeedback::OnSend() {
  const CKL_WideString content = TextOf(content_);
  const CKL_WideString phone = TextOf(phone_);
  const CKL_WideString email = TextOf(email_);
  const CKL_WideString refused = CheckInput(type_, content, phone, email);
  if (!refused.IsEmpty()) {
    dlg_feedback::Show(refused, MB_OK);
    return;
  }
  HCURSOR old_cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  // The service takes the values as typed.
  const CKL_WideString body =
      Reader_BuildServiceQuery(kStoreActionFeedback, kStoreReturnType, u"") + u"&content=" +
      content + u"&mobile=" + phone + u"&email=" + email + u"&type=" + type_ +
      u"&mobileType=windows&custId=";
  const CKL_WideString endpoint = Reader_GetStoreAddress(StoreAddress::Client);
  const CKL_WideString reply = Reader_PostRequest(endpoint, body, true);
  ::SetCursor(old_cursor);
  if (reply.IsEmpty()) return;
  CReader_ServiceReply parsed(reply);
  if (parsed.IsSuccess()) {
    EndDialog(IDOK);
    dlg_feedback::Show(u"提交成功", MB_ICONEXCLAMATION | MB_OK);
    return;
  }
  Reader_Log(u"反馈意见失败(%s?%s):%s", static_cast<const char16_t*>(endpoint),
             static_cast<const char16_t*>(body), static_cast<const char16_t*>(reply));
  dlg_feedback::Show(parsed.GetErrorMessage(ServiceRequestKind::Feedback),
                     MB_ICONEXCLAMATION | MB_OK);
}

BOOL CReader_DlgFeedback::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CReader_StoreDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kFault:
    case kImprovement:
    case kOther:
      ChooseType(id);
      return TRUE;
    case kSend:
    case IDOK:
      OnSend();
      return TRUE;
    case kCancel:
    case bookstore::kStoreCloseButton:
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
}

HBRUSH CReader_DlgFeedback::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (control && control->m_hWnd == content_.m_hWnd && content_.m_hWnd) {
    ::SetBkColor(dc, kContentBack);
    ::SetTextColor(dc, kTextColor);
    return content_brush_;
  }
  return CReader_StoreDialog::OnCtlColor(dc, control, ctl_type);
}

void CReader_DlgFeedback::DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
  (void)client;
  style.DrawLoginDlgImage(dc, RECT{30, 118, 433, 220}, u"LoginDlg\\tv_feedback_context_bg.png");
  style.DrawLoginDlgImage(dc, RECT{110, 230, 344, 263}, u"LoginDlg\\tv_feedback_textbox_bg.png");
  style.DrawLoginDlgImage(dc, RECT{110, 273, 344, 306}, u"LoginDlg\\tv_feedback_textbox_bg.png");
}
