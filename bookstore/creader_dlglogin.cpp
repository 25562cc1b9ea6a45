#include "bookstore/creader_dlglogin.h"

#include "app/chrome/creader_styles.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookstore/creader_dlgproxysettings.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_openlink.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/reader_signin.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace dlg_login {

constexpr int kBoxSize = 16;
constexpr int kBoxDrop = 4;
constexpr int kLabelShift = 20;
constexpr const char16_t* kUserFrameImage = u"LoginDlg\\tv_Login_user.png";

void ShowPlain(const CKL_WideString& text) {
  CReader_App* app = Reader_GetApp();
  if (app && app->GetUIManager())
    app->GetUIManager()->MessageBox(text, MB_OK, u"", nullptr, 0, nullptr);
}

RECT BoxRect() {
  const RECT& box = CReader_DlgLogin::kRememberBox;
  return RECT{box.left, box.top + kBoxDrop, box.left + kBoxSize, box.top + kBoxDrop + kBoxSize};
}

RECT ChildRect(HWND dialog, int id) {
  RECT rect{};
  HWND child = ::GetDlgItem(dialog, id);
  if (!child) return rect;
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace dlg_login

CReader_DlgLogin::CReader_DlgLogin(FwWnd* parent) : CReader_StoreDialog(kTemplateId, parent) {}

CReader_DlgLogin::~CReader_DlgLogin() { m_strPassword.Empty(); }

HBRUSH CReader_DlgLogin::MakeEditBrush() {
  // The edits show the part of the field frame behind them.
  auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance());
  if (!skin) return ::CreateSolidBrush(kEditColor);
  const RECT edit = dlg_login::ChildRect(m_hWnd, kUserEdit);
  const RECT frame = dlg_login::ChildRect(m_hWnd, kUserFrame);
  const int width = edit.right - edit.left, height = edit.bottom - edit.top;
  HDC screen = ::GetDC(m_hWnd);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width > 0 ? width : 1, height > 0 ? height : 1);
  ::ReleaseDC(m_hWnd, screen);
  HBRUSH brush = nullptr;
  if (memory && bitmap) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT fill{0, 0, width, height};
    HBRUSH solid = ::CreateSolidBrush(kEditColor);
    ::FillRect(memory, &fill, solid);
    ::DeleteObject(solid);
    const RECT at{frame.left - edit.left, frame.top - edit.top,
                  frame.left - edit.left + (frame.right - frame.left),
                  frame.top - edit.top + (frame.bottom - frame.top)};
    skin->DrawLoginDlgImage(memory, at, dlg_login::kUserFrameImage);
    ::SelectObject(memory, old);
    brush = ::CreatePatternBrush(bitmap);
  }
  if (memory) ::DeleteDC(memory);
  if (bitmap) ::DeleteObject(bitmap);
  return brush ? brush : ::CreateSolidBrush(kEditColor);
}

BOOL CReader_DlgLogin::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(20, FW_NORMAL);
  ResizeWithoutMoving(464, 300);
  PlaceControl(kUserFrame, 111, 100, 242, 36);
  PlaceControl(kUserEdit, 137, 108, 212, 20);
  PlaceControl(kPasswordFrame, 111, 146, 242, 36);
  PlaceControl(kPasswordEdit, 137, 154, 212, 20);
  AttachButton(sign_in_, kSignIn, 68, 232, 154, 37, u"LoginDlg\\tv_Login_login.png",
               u"LoginDlg\\tv_Login_login_hot.png");
  AttachButton(sign_up_, kSignUp, 242, 232, 154, 37, u"LoginDlg\\tv_Login_register.png",
               u"LoginDlg\\tv_Login_register_hot.png");
  AttachButton(close_, bookstore::kStoreCloseButton, 435, 15, 14, 14,
               u"LoginDlg\\tv_Login_close.png", u"LoginDlg\\tv_Login_close_hot.png");
  AttachButton(proxy_, kProxySettings, 394, 12, 26, 20, u"LoginDlg\\tv_Login_proxy_set.png", u"");
  CReader_ColorEdit* edits[] = {&user_, &password_};
  const int ids[] = {kUserEdit, kPasswordEdit};
  for (int i = 0; i < 2; ++i) {
    if (!edits[i]->SubclassDlgItem(static_cast<UINT>(ids[i]), this)) continue;
    edits[i]->SetBrush(MakeEditBrush());
    edits[i]->SetBackgroundColor(kEditColor);
    ::SendMessageW(edits[i]->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  if (FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance()))
    CReaderStyle::SetRoundCornerRegion(m_hWnd, 16, 16, 16, 16);
  FillFromSettings();
  return TRUE;
}

void CReader_DlgLogin::FillFromSettings() {
  CReader_LoginSettings* record = Reader_GetLoginSettingsRecord();
  if (!record->IsComplete()) {
    CReader_LoginSettings fresh;
    if (fresh.Load()) record->CopyFrom(fresh);
  }
  if (!record->IsComplete()) {
    remember_ = false;
    return;
  }
  CKL_WideString user, password;
  bool automatic = false;
  record->Get(&user, &password, &automatic);
  remember_ = automatic;
  ::SetDlgItemTextW(m_hWnd, kUserEdit, static_cast<const char16_t*>(user));
  ::SetDlgItemTextW(m_hWnd, kPasswordEdit, static_cast<const char16_t*>(password));
  password.Empty();
}

void CReader_DlgLogin::OnSignIn() {
  // A click that comes after the dialog ended (still on screen until its
  // loop returns) sends nothing.
  if (busy_ || ended_) return;
  busy_ = true;
  CKL_WideString user = FwGetWindowText(::GetDlgItem(m_hWnd, kUserEdit));
  CKL_WideString password = FwGetWindowText(::GetDlgItem(m_hWnd, kPasswordEdit));
  user.TrimLeft();
  user.TrimRight();
  if (user.IsEmpty() || password.IsEmpty()) {
    dlg_login::ShowPlain(u"用户名和密码都不能为空。");
    busy_ = false;
    return;
  }
  HCURSOR old_cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  CKL_WideString token;
  if (!Reader_SignIn(user, password, token)) {
    ::SetCursor(old_cursor);
    busy_ = false;
    return;
  }
  CReader_LoginSettings* record = Reader_GetLoginSettingsRecord();
  record->Set(user, remember_ ? password : CKL_WideString(), remember_);
  if (!record->Save()) {
    Reader_Log(u"记住密码时保存文件失败");
    dlg_login::ShowPlain(u"保存用户名密码失败！");
  }
  m_strUserName = user;
  m_strPassword = password;
  m_strToken = token;
  password.Empty();
  ::SetCursor(old_cursor);
  ended_ = true;
  EndDialog(IDOK);
  busy_ = false;
}

BOOL CReader_DlgLogin::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CReader_StoreDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kSignIn:
    case IDOK:
      OnSignIn();
      return TRUE;
    case kSignUp:
      if (!busy_) Reader_OpenLink(Reader_GetStoreAddress(StoreAddress::SignUpPage));
      return TRUE;
    case kProxySettings:
      OpenProxySettings();
      return TRUE;
    case bookstore::kStoreCloseButton:
      EndDialog(kClosed);
      return TRUE;
    default:
      return CReader_StoreDialog::OnCommand(wParam, lParam);
  }
}

void CReader_DlgLogin::OpenProxySettings() {
  if (!proxy_dialog_) {
    FwApp* app = FwGetApp();
    FwWnd* main = app ? app->GetMainWnd() : nullptr;
    auto dialog = std::make_unique<CReader_DlgProxySettings>(false, this, main);
    if (!dialog->Create(CReader_DlgProxySettings::kTemplateId, main)) return;
    proxy_dialog_ = std::move(dialog);
  }
  proxy_dialog_->LoadSettings();
  ::ShowWindow(m_hWnd, SW_HIDE);
  ::ShowWindow(proxy_dialog_->m_hWnd, SW_SHOW);
  ::SetFocus(proxy_dialog_->m_hWnd);
}

void CReader_DlgLogin::ToggleRemember() {
  remember_ = !remember_;
  const RECT box = dlg_login::BoxRect();
  ::InvalidateRect(m_hWnd, &box, TRUE);
}

void CReader_DlgLogin::OnLButtonDown(UINT flags, POINT point) {
  ::SetCapture(m_hWnd);
  if (::PtInRect(&kRememberBox, point)) {
    box_pressed_ = true;
  } else {
    dragging_ = true;
    drag_start_ = point;
  }
  CReader_StoreDialog::OnLButtonDown(flags, point);
}

void CReader_DlgLogin::MoveBy(POINT point) {
  const int dx = point.x - drag_start_.x, dy = point.y - drag_start_.y;
  if (dx == 0 && dy == 0) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::SetWindowPos(m_hWnd, nullptr, window.left + dx, window.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_DlgLogin::OnMouseMove(UINT flags, POINT point) {
  if (dragging_ && (point.x != drag_start_.x || point.y != drag_start_.y)) {
    MoveBy(point);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  CReader_StoreDialog::OnMouseMove(flags, point);
}

void CReader_DlgLogin::OnLButtonUp(UINT flags, POINT point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (box_pressed_ && ::PtInRect(&kRememberBox, point)) ToggleRemember();
  if (dragging_) MoveBy(point);
  box_pressed_ = false;
  dragging_ = false;
  CReader_StoreDialog::OnLButtonUp(flags, point);
}

void CReader_DlgLogin::OnLButtonDblClk(UINT flags, POINT point) {
  if (::PtInRect(&kRememberBox, point)) ToggleRemember();
  CReader_StoreDialog::OnLButtonDblClk(flags, point);
}

void CReader_DlgLogin::OnDestroy() {
  // The typed password leaves no copy in the window once it goes.
  ::SetDlgItemTextW(m_hWnd, kPasswordEdit, u"");
  if (proxy_dialog_ && proxy_dialog_->m_hWnd) proxy_dialog_->DestroyWindow();
  CReader_StoreDialog::OnDestroy();
}

void CReader_DlgLogin::DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
  (void)client;
  style.DrawLoginDlgImage(dc, dlg_login::ChildRect(m_hWnd, kUserFrame), dlg_login::kUserFrameImage);
  style.DrawLoginDlgImage(dc, dlg_login::ChildRect(m_hWnd, kPasswordFrame),
                          u"LoginDlg\\tv_Login_pwd.png");
  style.DrawLoginDlgImage(
      dc, dlg_login::BoxRect(),
      remember_ ? u"LoginDlg\\tv_CheckBut_Checked.png" : u"LoginDlg\\tv_CheckBut.png");
}

void CReader_DlgLogin::DrawTexts(HDC dc, const RECT& client) {
  (void)client;
  RECT label = kRememberBox;
  ::OffsetRect(&label, dlg_login::kLabelShift, 0);
  DrawStoreText(dc, font_, bookstore::kStoreTextColor, u"记住我", label,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
