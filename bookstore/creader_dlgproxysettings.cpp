#include "bookstore/creader_dlgproxysettings.h"

#include <memory>

#include "app/chrome/creader_styles.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_proxytypelist.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_requestutils.h"
#include "bookstore/reader_servicerequest.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace dlg_proxy {

constexpr COLORREF kEnabled = 0xFFFFFF;
constexpr COLORREF kDisabled = 0xE9E9E9;
constexpr RECT kFieldArea{70, 115, 450, 215};

void ShowPlain(const CKL_WideString& text) {
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, MB_OK, u"", nullptr, 0, nullptr);
}

// The test's own copies: nothing else is shared with the dialog.
struct Test {
  HWND dialog;
  unsigned generation;
  CKL_WideString url, proxy, user, password;
};

UINT RunTest(LPVOID param) {
  std::unique_ptr<Test> test(static_cast<Test*>(param));
  const bool ok = TestContent(test->url, test->proxy, test->user, test->password);
  test->password.Empty();
  // A dialog that is gone takes nothing.
  ::PostMessageW(test->dialog, CReader_DlgProxySettings::kTestResultMessage, ok ? 1 : 0,
                 static_cast<LPARAM>(test->generation));
  return 0;
}

}  // namespace dlg_proxy

// ---- The type button ------------------------------------------------------

void CReader_ProxyTypeButton::SetItems(const std::vector<CKL_WideString>& items) {
  items_ = items;
  selection_ = items_.empty() ? -1 : 0;
}

void CReader_ProxyTypeButton::SetSelection(int index) {
  if (items_.empty()) return;
  if (index < 0) index = 0;
  if (index >= GetItemCount()) index = GetItemCount() - 1;
  selection_ = index;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

CKL_WideString CReader_ProxyTypeButton::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[static_cast<size_t>(index)]
                                              : CKL_WideString();
}

void CReader_ProxyTypeButton::DrawItem(DRAWITEMSTRUCT* item) {
  CReader_ImageButton::DrawItem(item);
  if (selection_ < 0 || selection_ >= GetItemCount()) return;
  RECT rect = item->rcItem;
  rect.left += 1;
  rect.right -= 25;
  bookstore::CReader_StoreDialog::DrawStoreText(item->hDC, owner_ ? owner_->GetFont() : nullptr,
                                                bookstore::kStoreTextColor, GetItemText(selection_),
                                                rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CReader_ProxyTypeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CReader_ImageButton::WindowProc(message, wParam, lParam);
  if (message != WM_LBUTTONUP || !m_hWnd || !::IsWindow(m_hWnd)) return result;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!::PtInRect(&client, point) || !::IsWindowEnabled(m_hWnd)) return result;
  m_bShowHot = 1;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  CReader_ProxyTypeList list(this, owner_ ? owner_->GetFont() : nullptr, owner_);
  list.SetPosition(POINT{window.left - 3, window.bottom + 2});
  list.DoModal();
  m_bShowHot = 0;
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return result;
}

// ---- The dialog -----------------------------------------------------------

CReader_DlgProxySettings::CReader_DlgProxySettings(bool modal, FwWnd* login, FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent), modal_(modal), login_(login) {}

CReader_DlgProxySettings::~CReader_DlgProxySettings() = default;

const char16_t* CReader_DlgProxySettings::BackgroundImage() const {
  return fields_enabled_ ? u"LoginDlg\\tv_ProxySet_bg.png" : u"LoginDlg\\tv_ProxySet_bg_Dis.png";
}

BOOL CReader_DlgProxySettings::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(21, FW_NORMAL);
  ResizeWithoutMoving(464, 344);
  AttachButton(type_, kType, 71, 126, 108, 29, u"LoginDlg\\tv_ProxySet_type.png",
               u"LoginDlg\\tv_ProxySet_type.png", u"LoginDlg\\tv_ProxySet_type_Dis.png");
  AttachButton(test_, kTest, 362, 225, 88, 31, u"LoginDlg\\tv_ProxySet_test.png",
               u"LoginDlg\\tv_ProxySet_test_hot.png", u"LoginDlg\\tv_ProxySet_test_Dis.png");
  AttachButton(ok_, kOk, 65, 280, 153, 38, u"LoginDlg\\tv_about_ok.png",
               u"LoginDlg\\tv_about_ok_hot.png");
  AttachButton(cancel_, kCancel, 248, 280, 153, 38, u"LoginDlg\\tv_feedback_cancel.png",
               u"LoginDlg\\tv_feedback_cancel_hot.png");
  AttachButton(close_, bookstore::kStoreCloseButton, 435, 15, 14, 14,
               u"LoginDlg\\tv_Login_close.png", u"LoginDlg\\tv_Login_close_hot.png");
  if (type_.m_hWnd)
    ::SendMessageW(type_.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  const struct {
    int id;
    RECT place;  // left, top, width, height
  } edits[] = {{kAddress, {233, 130, 81, 23}},
               {kPort, {366, 130, 81, 23}},
               {kUser, {72, 186, 106, 25}},
               {kPassword, {233, 186, 81, 25}},
               {kDomain, {366, 186, 83, 25}}};
  for (int i = 0; i < 5; ++i) {
    if (!edits_[i].SubclassDlgItem(static_cast<UINT>(edits[i].id), this)) continue;
    ::SendMessageW(edits_[i].m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    PlaceControl(edits[i].id, edits[i].place.left, edits[i].place.top, edits[i].place.right,
                 edits[i].place.bottom);
  }
  type_.SetItems({u"不使用代理", u"HTTP代理"});
  type_.SetOwnerDialog(this);
  if (modal_) LoadSettings();
  return TRUE;
}

CReader_DlgProxySettings::Fields CReader_DlgProxySettings::Texts() const {
  Fields f;
  CKL_WideString* out[] = {&f.address, &f.port, &f.user, &f.password, &f.domain};
  for (int i = 0; i < 5; ++i)
    if (edits_[i].m_hWnd) *out[i] = FwGetWindowText(edits_[i].m_hWnd);
  return f;
}

void CReader_DlgProxySettings::Show(const Fields& f) {
  const CKL_WideString* in[] = {&f.address, &f.port, &f.user, &f.password, &f.domain};
  for (int i = 0; i < 5; ++i)
    if (edits_[i].m_hWnd) ::SetWindowTextW(edits_[i].m_hWnd, static_cast<const char16_t*>(*in[i]));
}

void CReader_DlgProxySettings::EnableFields(bool enable) {
  fields_enabled_ = enable;
  const COLORREF colour = enable ? dlg_proxy::kEnabled : dlg_proxy::kDisabled;
  for (CReader_ColorEdit& edit : edits_) {
    edit.SetBrush(::CreateSolidBrush(colour));
    edit.SetBackgroundColor(colour);
    if (edit.m_hWnd) ::EnableWindow(edit.m_hWnd, enable ? TRUE : FALSE);
  }
  if (test_.m_hWnd) ::EnableWindow(test_.m_hWnd, enable ? TRUE : FALSE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, &dlg_proxy::kFieldArea, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_DlgProxySettings::LoadSettings() {
  CReader_ProxySettings* record = Reader_GetProxySettingsRecord();
  if (!record->IsComplete()) {
    CReader_ProxySettings fresh;
    if (fresh.Load()) record->CopyFrom(fresh);
  }
  Fields f;
  if (record->IsEnabled()) {
    type_.SetSelection(1);
    record->Get(&f.address, &f.port, &f.user, &f.password, &f.domain);
  } else {
    type_.SetSelection(0);
  }
  if (type_.m_hWnd) ::EnableWindow(type_.m_hWnd, TRUE);
  EnableFields(type_.GetSelection() == 1);
  test_.m_bShowHot = 0;
  Show(f);
  f.password.Empty();
}

void CReader_DlgProxySettings::OnTypeChanged() {
  Fields f;
  CReader_ProxySettings* record = Reader_GetProxySettingsRecord();
  if (type_.GetSelection() == 1 && record->IsComplete())
    record->Get(&f.address, &f.port, &f.user, &f.password, &f.domain);
  EnableFields(type_.GetSelection() == 1);
  Show(f);
  f.password.Empty();
}

CKL_WideString CReader_DlgProxySettings::CheckFields(const CKL_WideString& address,
                                                     const CKL_WideString& port,
                                                     const CKL_WideString& user,
                                                     const CKL_WideString& domain) {
  if (address.IsEmpty()) return u"请填写代理地址。";
  if (!port.IsEmpty()) {
    int64_t value = 0;
    for (int i = 0; i < port.GetLength() && port[i] >= u'0' && port[i] <= u'9' && value <= 65535;
         ++i)
      value = value * 10 + (port[i] - u'0');
    if (value < 1 || value > 65535) return u"请填写正确的端口，其范围为1~65535。";
  }
  if (!Reader_HasNoMarkupChars(user)) return u"请填写正确的用户名，其不包含<、>、/三种字符。";
  if (!Reader_HasNoMarkupChars(domain)) return u"请填写正确的域，其不包含<、>、/三种字符。";
  return CKL_WideString();
}

bool CReader_DlgProxySettings::Check(const Fields& f) {
  const CKL_WideString refused = CheckFields(f.address, f.port, f.user, f.domain);
  if (refused.IsEmpty()) return true;
  dlg_proxy::ShowPlain(refused);
  return false;
}

void CReader_DlgProxySettings::EndTest() {
  // A test still running is left to finish; its result is dropped.
  testing_ = false;
  ++generation_;
  test_.m_bShowHot = 0;
}

void CReader_DlgProxySettings::Finish(int result) {
  EndTest();
  if (modal_) {
    EndDialog(result);
    return;
  }
  ::ShowWindow(m_hWnd, SW_HIDE);
  if (login_ && login_->m_hWnd) ::ShowWindow(login_->m_hWnd, SW_SHOW);
}

void CReader_DlgProxySettings::OnOK() {
  Fields f = Texts();
  if (type_.GetSelection() == 1) {
    if (!Check(f)) return;
    Reader_GetProxySettingsRecord()->Set(f.address, f.port, f.user, f.password, f.domain, true);
  } else {
    CReader_ProxySettings* record = Reader_GetProxySettingsRecord();
    // A record with no values has nothing to keep: nothing is written.
    if (!record->IsComplete()) {
      Finish(IDOK);
      return;
    }
    record->SetEnabled(false);
  }
  f.password.Empty();
  if (!Reader_GetProxySettingsRecord()->Save()) {
    Reader_Log(u"%s", u"保存代理设置到文件时失败");
    dlg_proxy::ShowPlain(u"保存代理设置失败！");
    return;
  }
  Finish(IDOK);
}

void CReader_DlgProxySettings::OnCancel() { Finish(IDCANCEL); }

void CReader_DlgProxySettings::StartTest() {
  if (testing_) return;
  testing_ = true;
  Fields f = Texts();
  if (type_.GetSelection() == 0 || !Check(f)) {
    EndTest();
    return;
  }
  if (type_.m_hWnd) ::EnableWindow(type_.m_hWnd, FALSE);
  test_.m_bShowHot = 1;
  EnableFields(false);
  auto* test = new dlg_proxy::Test{m_hWnd,           generation_,      CKL_WideString(),
                                   CKL_WideString(), CKL_WideString(), f.password};
  test->proxy = f.port.IsEmpty() ? f.address : f.address + u":" + f.port;
  test->user = f.domain.IsEmpty() ? f.user : f.domain + u"\\" + f.user;
  test->url = Reader_GetStoreAddress(StoreAddress::Api) + u"?action=login";
  f.password.Empty();
  if (!FwBeginThread(dlg_proxy::RunTest, test, THREAD_PRIORITY_HIGHEST)) {
    delete test;
    EndTest();
    if (type_.m_hWnd) ::EnableWindow(type_.m_hWnd, TRUE);
    EnableFields(true);
  }
}

BOOL CReader_DlgProxySettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CReader_StoreDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kOk:
      OnOK();
      return TRUE;
    case kCancel:
    case bookstore::kStoreCloseButton:
      OnCancel();
      return TRUE;
    case kTest:
      StartTest();
      return TRUE;
    case kType:
      return TRUE;
    default:
      return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
}

BOOL CReader_DlgProxySettings::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message != kTestResultMessage)
    return CReader_StoreDialog::OnMessage(message, wParam, lParam, result);
  *result = 0;
  // Only the running test's answer counts.
  if (!testing_ || static_cast<unsigned>(lParam) != generation_) return TRUE;
  EndTest();
  if (type_.m_hWnd) ::EnableWindow(type_.m_hWnd, TRUE);
  EnableFields(true);
  dlg_proxy::ShowPlain(wParam == 1 ? u"连接成功！" : u"无法连接到代理服务器。");
  return TRUE;
}
