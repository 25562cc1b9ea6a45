#include "app/chrome/creadercaptiontitle.h"

#include <algorithm>

#include "app/chrome/bars/creader_storemessagebox.h"
#include "app/chrome/bars/ireader_accountclient.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/creader_bufferedpaint.h"
#include "app/chrome/creader_styles.h"
#include "app/core/config/reader_language.h"
#include "platform/com/oleacc_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReaderCaptionTitle, KitControlBar);
READER_RUNTIME_CLASS(CReaderCaptionTitleButton, KitButton);

namespace creadercaptiontitle {

constexpr FwCmdEntry kCaptionCommands[] = {
    FwOnUpdate<&CReaderCaptionTitle::OnUpdateMinimizeToTray>(kCaptionMinimizeToTrayCommand),
};

constexpr UINT kCloseId = 61536;      // SC_CLOSE
constexpr UINT kMaximizeId = 61488;   // SC_MAXIMIZE
constexpr UINT kRestoreId = 61728;    // SC_RESTORE
constexpr UINT kMinimizeId = 61472;   // SC_MINIMIZE
constexpr UINT kHelpId = 61824;       // SC_CONTEXTHELP
constexpr UINT kCloseTip = 63491;     // "Close"
constexpr UINT kMaximizeTip = 63492;  // "Maximize"
constexpr UINT kMinimizeTip = 63493;  // "Minimize"
constexpr UINT kRestoreTip = 63495;   // "Restore Down"
constexpr int kLoginWidth = 100;
// The title font's cell height, and how far above it a made font's
// measured height may come (its size, ascent and descent are rounded).
constexpr int kTitleCellHeight = 21;
constexpr int kTitleCellSlack = 2;
constexpr int kLogoutWidth = 80;
constexpr const char16_t* kSettingsTip = u"设置";
constexpr const char16_t* kLoginLabel = u"登录Tanvik账户";
constexpr const char16_t* kLogoutLabel = u"退出登录";
constexpr const char16_t* kSigningIn = u"登录中...";
constexpr const char16_t* kWaitText = u"正在登录，请稍后...";
constexpr const char16_t* kAppImage = u"AppCaption\\AppLeftImage.png";

CReaderStyle* SkinnedLook() {
  return FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance());
}

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

// The one wait box of the sign-in, run by its worker thread.
CReader_StoreMessageBox& WaitBox() {
  static CReader_StoreMessageBox box;
  return box;
}

DWORD RunWaitBox(LPVOID) {
  WaitBox().DoModal(nullptr);
  return 0;
}

int HitCodeOf(UINT id) {
  switch (id) {
    case kCaptionLogoutCommand:
      return kCaptionHitLogout;
    case kCaptionLoginCommand:
      return kCaptionHitLogin;
    case kCaptionSettingsCommand:
      return kCaptionHitSettings;
    case kMinimizeId:
      return HTMINBUTTON;
    case kMaximizeId:
    case kRestoreId:
      return HTMAXBUTTON;
    case kCloseId:
      return HTCLOSE;
    case kHelpId:
      return HTHELP;
    default:
      return kCaptionHitOther;
  }
}

bool IsSystemCommand(UINT id) { return id >= 61440 && id <= 61824; }

}  // namespace creadercaptiontitle

namespace cct = creadercaptiontitle;

const FwCmdMap CReaderCaptionTitle::kCommandMap{&KitControlBar::kCommandMap, cct::kCaptionCommands};

void CReaderCaptionTitle::OnUpdateMinimizeToTray(FwCmdUI* state) {
  if (!state) return;
  state->Enable(TRUE);
  state->SetCheck(0);
}

// ---- CReaderCaptionTitleButton ----------------------------------------

CReaderCaptionTitleButton::CReaderCaptionTitleButton() {
  m_bTransparent = TRUE;
  m_nFlatStyle = BUTTONSTYLE_NOBORDERS;
}

void CReaderCaptionTitleButton::ShowPress() {
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CReaderCaptionTitleButton::OnMouseMove(UINT, POINT point) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const BOOL inside = ::PtInRect(&client, point);
  if (inside == highlighted_) return;
  highlighted_ = inside;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CReaderCaptionTitleButton::OnClick(HWND self) {
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(self));
  const HWND bar = ::GetParent(self);
  if (id >= kCaptionLogoutCommand && id <= 50299) {
    if (bar) ::SendMessageW(bar, WM_COMMAND, id, reinterpret_cast<LPARAM>(self));
  } else if (HWND frame = bar ? ::GetParent(bar) : nullptr) {
    ::PostMessageW(frame, WM_SYSCOMMAND, id, 0);
  }
  return ::IsWindow(self);  // the command may take the bar away
}

void CReaderCaptionTitleButton::OnDraw(HDC dc, const RECT& client, UINT) {
  CReaderStyle* look = cct::SkinnedLook();
  const UINT id = m_hWnd ? static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) : 0;
  if (!look || id == 0) return;
  if (id == kCaptionLoginCommand || id == kCaptionLogoutCommand) {
    if (highlighted_) look->DrawCaptionButtonHover(dc, client);
    HGDIOBJ old_font =
        caption_ && caption_->GetTitleFont() ? SelectObject(dc, caption_->GetTitleFont()) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look->GetCaptionTextColor(caption_ ? caption_->IsActive() : TRUE));
    RECT text = client;
    const char16_t* label = id == kCaptionLoginCommand ? CReaderCaptionTitle::LoginLabel()
                                                       : CReaderCaptionTitle::LogoutLabel();
    DrawTextW(dc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old_font) SelectObject(dc, old_font);
    return;
  }
  look->DrawCaptionButton(dc, client, id, pressed_ ? 1 : highlighted_ ? 2 : 0, FALSE, TRUE);
}

void CReaderCaptionTitleButton::OnDrawBorder(HDC, RECT&, UINT) {}

void CReaderCaptionTitleButton::OnDrawFocusRect(HDC, const RECT&) {}

// ---- CReaderCaptionTitle ----------------------------------------------

CReaderCaptionTitle::CReaderCaptionTitle() = default;

CReaderCaptionTitle::~CReaderCaptionTitle() {
  JoinWaitThread();
  if (title_font_) DeleteObject(title_font_);
}

CReader_StoreMessageBox& CReaderCaptionTitle::GetWaitBox() { return cct::WaitBox(); }

const char16_t* CReaderCaptionTitle::LogoutLabel() { return cct::kLogoutLabel; }
const char16_t* CReaderCaptionTitle::LoginLabel() { return cct::kLoginLabel; }

HWND CReaderCaptionTitle::Frame() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

BOOL CReaderCaptionTitle::Create(FwWnd* frame, KitMenuBar* menu_bar, UINT id) {
  menu_bar_ = menu_bar;
  return CreateBar(frame, id);
}

BOOL CReaderCaptionTitle::PreCreateWindow(CREATESTRUCTW& cs) {
  if (((m_dwStyle >> 8) & 0xFF) == 0x28) m_dwStyle &= ~static_cast<DWORD>(0xF80);
  cs.style &= ~static_cast<LONG>(WS_BORDER);
  return KitControlBar::PreCreateWindow(cs);
}

BOOL CReaderCaptionTitle::CreateBar(FwWnd* frame, UINT id) {
  if (!frame || !frame->m_hWnd || !frame->IsKindOf(&KitMDIFrameWnd::kClass) ||
      !FwRegisterControlBarClass())
    return FALSE;
  m_dwStyle = 0x2800;
  if (!CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                RECT{0, 0, 0, 0}, frame->m_hWnd, id))
    return FALSE;
  m_dwStyle |= CBRS_TOP;

  SIZE button{0, 0};
  if (CReaderStyle* look = cct::SkinnedLook()) {
    button = look->GetCaptionButtonSize();
    caption_height_ = look->GetCaptionHeight();
  } else {
    const bool tool = (::GetWindowLongW(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      button = tool ? SIZE{metrics.iSmCaptionWidth, metrics.iSmCaptionHeight}
                    : SIZE{metrics.iCaptionWidth, metrics.iCaptionHeight};
    caption_height_ = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  base_height_ = caption_height_;

  title_text_height_ = -1;
  title_font_ = CreateFontW(cct::kTitleCellHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"微软雅黑");
  struct Made {
    Button which;
    UINT id;
    SIZE size;
  };
  const Made made[] = {
      {kMinimize, cct::kMinimizeId, button},
      {kMaximize, cct::kMaximizeId, button},
      {kClose, cct::kCloseId, button},
      {kSettings, kCaptionSettingsCommand, button},
      {kLogin, kCaptionLoginCommand, SIZE{cct::kLoginWidth, button.cy}},
      {kLogout, kCaptionLogoutCommand, SIZE{cct::kLogoutWidth, button.cy}},
  };
  for (const Made& m : made) {
    auto created = std::make_unique<CReaderCaptionTitleButton>();
    created->SetCaption(this);
    if (!created->Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, m.size.cx, m.size.cy}, this, m.id))
      return FALSE;
    buttons_[m.which] = std::move(created);
  }
  SetButtonTooltips();

  CReader_LoginRecord* record = CReader_LoginRecord::Get();
  CReader_AccountFields* account = Reader_ChromeGetAccountFields();
  if (account && account->signed_in) {
    ::ShowWindow(buttons_[kLogin]->m_hWnd, SW_HIDE);
    account_text_ = account->user_name;
  } else if (record->Load() && record->IsAutoLogin()) {
    signing_in_ = TRUE;
    ::ShowWindow(buttons_[kLogin]->m_hWnd, SW_HIDE);
    ::ShowWindow(buttons_[kLogout]->m_hWnd, SW_HIDE);
    account_text_ = cct::kSigningIn;
  } else {
    ::ShowWindow(buttons_[kLogout]->m_hWnd, SW_HIDE);
  }
  return TRUE;
}

void CReaderCaptionTitle::SetButtonTooltips() {
  if (!buttons_[kClose]) return;
  buttons_[kClose]->SetTooltip(cct::LoadText(cct::kCloseTip));
  buttons_[kMaximize]->SetTooltip(cct::LoadText(maximized_ ? cct::kRestoreTip : cct::kMaximizeTip));
  buttons_[kMinimize]->SetTooltip(cct::LoadText(cct::kMinimizeTip));
  buttons_[kSettings]->SetTooltip(cct::kSettingsTip);
  buttons_[kLogin]->SetTooltip(cct::kLoginLabel);
  buttons_[kLogout]->SetTooltip(cct::kLogoutLabel);
}

void CReaderCaptionTitle::Retranslate() { SetButtonTooltips(); }

int CReaderCaptionTitle::GetBarHeight() const {
  const bool maximized = maximized_ || (Frame() && IsZoomed(Frame()));
  return base_height_ + (maximized ? GetSystemMetrics(SM_CXFRAME) - 1 : 0);
}

SIZE CReaderCaptionTitle::CalcFixedLayout(BOOL, BOOL) {
  const int bar = std::max(GetBarHeight(), image_height_);
  // The title font is asked for by its cell height, which the font made
  // meets to within the rounding of its ascent and descent. Only where
  // that could reach past the bar and the image is it made now to be
  // measured (once; its height is asked at every frame layout): otherwise
  // it is made when its first text is drawn, as making the bold face of
  // the bar's CJK family costs more than all the rest of the bar.
  if (title_text_height_ < 0 && title_font_ && m_hWnd &&
      cct::kTitleCellHeight + cct::kTitleCellSlack >= bar) {
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, title_font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) title_text_height_ = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
  }
  return SIZE{32767, std::max(bar, title_text_height_)};
}

void CReaderCaptionTitle::OnSize(UINT type, int cx, int cy) {
  Layout(cx);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  KitControlBar::OnSize(type, cx, cy);
}

void CReaderCaptionTitle::Layout(int cx) {
  if (!buttons_[kClose] || !buttons_[kClose]->m_hWnd) return;
  SIZE size{0, 0};
  if (CReaderStyle* look = cct::SkinnedLook()) size = look->GetCaptionButtonSize();
  if (size.cx <= 0 || size.cy <= 0) {
    RECT close{};
    ::GetWindowRect(buttons_[kClose]->m_hWnd, &close);
    size = SIZE{close.right - close.left, close.bottom - close.top};
  }
  const bool maximized = maximized_ || (Frame() && IsZoomed(Frame()));
  const int dy = (GetBarHeight() - size.cy) / 2 + (maximized ? 1 : 0);
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  for (Button b : {kLogin, kLogout})
    ::SetWindowPos(buttons_[b]->m_hWnd, nullptr, caption_height_ + 1, dy + 1, 0, 0, flags);
  int x = cx - size.cx - 7;
  for (Button b : {kClose, kMaximize, kMinimize, kSettings}) {
    ::SetWindowPos(buttons_[b]->m_hWnd, nullptr, x, dy + 1, 0, 0, flags);
    x -= size.cx - 2;  // neighbours overlap by 2 pixels
  }
}

void CReaderCaptionTitle::OnPaint() {
  CReader_BufferedPaint paint(m_hWnd);
  HDC dc = paint.GetDC();
  const RECT& client = paint.GetClient();
  CReaderStyle* look = cct::SkinnedLook();
  const bool maximized = maximized_ || (Frame() && IsZoomed(Frame()));
  if (look) {
    look->OnFillBarBackground(dc, this, client);
    const int x = (caption_height_ - kAppImageSize) / 2;
    const int y = (GetBarHeight() - kAppImageSize) / 2 + (maximized ? 1 : 0);
    look->DrawLoginDlgImage(dc, RECT{x, y, x + kAppImageSize, y + kAppImageSize}, cct::kAppImage);
  }
  CReader_AccountFields* account = Reader_ChromeGetAccountFields();
  const bool signed_in = account && account->signed_in;
  if ((signed_in || signing_in_) && buttons_[kLogout] && buttons_[kMinimize]) {
    RECT logout{}, minimize{};
    ::GetWindowRect(buttons_[kLogout]->m_hWnd, &logout);
    ::GetWindowRect(buttons_[kMinimize]->m_hWnd, &minimize);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&logout));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&logout) + 1);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&minimize));
    RECT text{signed_in ? logout.right + 10 : logout.left, logout.top, minimize.left - 10,
              logout.bottom};
    HGDIOBJ old = title_font_ ? SelectObject(dc, title_font_) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look ? look->GetCaptionTextColor(active_) : GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextW(dc, account_text_, account_text_.GetLength(), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (old) SelectObject(dc, old);
  }
}

CReaderCaptionTitleButton* CReaderCaptionTitle::ButtonAt(POINT screen, bool with_capture) const {
  for (Button b : {kClose, kMaximize, kMinimize, kSettings, kLogin, kLogout}) {
    const CReaderCaptionTitleButton* button = buttons_[b].get();
    if (!button || !button->m_hWnd) continue;
    if (with_capture && ::GetCapture() == button->m_hWnd) return buttons_[b].get();
    if (!::IsWindowVisible(button->m_hWnd)) continue;
    RECT rect{};
    ::GetWindowRect(button->m_hWnd, &rect);
    if (::PtInRect(&rect, screen)) return buttons_[b].get();
  }
  return nullptr;
}

int CReaderCaptionTitle::HitTest(POINT screen) const {
  if (!m_hWnd) return HTNOWHERE;
  POINT client = screen;
  ::ScreenToClient(m_hWnd, &client);
  RECT bar{};
  ::GetClientRect(m_hWnd, &bar);
  if (!::PtInRect(&bar, client)) return HTNOWHERE;
  const RECT image{0, 0, caption_height_, GetBarHeight()};
  if (image_width_ && image_height_ && ::PtInRect(&image, client)) return HTSYSMENU;
  if (const CReaderCaptionTitleButton* button = ButtonAt(screen, true))
    return cct::HitCodeOf(static_cast<UINT>(::GetDlgCtrlID(button->m_hWnd)));
  return HTCAPTION;
}

LRESULT CReaderCaptionTitle::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      POINT screen{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      ::ClientToScreen(m_hWnd, &screen);
      const int code = HitTest(screen);
      const HWND frame = Frame();
      const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
      if (frame && (code == HTCAPTION || code == HTSYSMENU)) {
        if (message == WM_LBUTTONDOWN && code == HTCAPTION) {
          // The frame's move loop takes the pointer from here.
          ReleaseCapture();
          ::SendMessageW(frame, WM_NCLBUTTONDOWN, code, at);
        } else if (message == WM_LBUTTONUP) {
          ::SendMessageW(frame, WM_NCLBUTTONUP, code, at);
        } else if (message == WM_LBUTTONDBLCLK) {
          ::SendMessageW(frame, WM_NCLBUTTONDBLCLK, code, at);
        }
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      if (HWND frame = Frame()) ::PostMessageW(frame, WM_SYSCOMMAND, wParam, lParam);
      return 0;
    case WM_SETTEXT:
      // The bar has no text of its own: the frame's title stays the frame's.
      return 1;
    case WM_CONTEXTMENU:
      return 0;
    default:
      return KitControlBar::WindowProc(message, wParam, lParam);
  }
}

BOOL CReaderCaptionTitle::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (cct::IsSystemCommand(id)) {
    if (HWND frame = Frame()) ::PostMessageW(frame, WM_SYSCOMMAND, id, 0);
    return TRUE;
  }
  switch (id) {
    case kCaptionMinimizeToTrayCommand:
      if (HWND frame = Frame()) ::SendMessageW(frame, WM_COMMAND, kCaptionMinimizeToTrayCommand, 0);
      return TRUE;
    case kCaptionLoginCommand:
      LogIn(0, 0);
      return TRUE;
    case kCaptionLogoutCommand:
      SignOut();
      return TRUE;
    case kCaptionSettingsCommand:
      ShowSettingsPopup();
      return TRUE;
    default:
      return KitControlBar::OnCommand(wParam, lParam);
  }
}

void CReaderCaptionTitle::ShowSettingsPopup() {
  CReaderCaptionTitleButton* settings = buttons_[kSettings].get();
  if (!settings || !settings->m_hWnd) return;
  ::SetFocus(m_hWnd);
  RECT rect{};
  ::GetWindowRect(settings->m_hWnd, &rect);
  CReader_AccountSettingsPopup popup(Frame(),
                                     POINT{(rect.left + rect.right) / 2 - 72, rect.bottom});
  popup.DoModal();
}

void CReaderCaptionTitle::NotifyAccount(int code) {
  if (HWND frame = Frame()) ::PostMessageW(frame, kCaptionAccountChangedMessage, 0, 0);
  IReader_ChromeHost* host = Reader_GetChromeHost();
  if (HWND view = host ? host->GetStoreViewWindow() : nullptr)
    ::PostMessageW(view, kCaptionStoreViewAccountMessage, 0, code);
}

void CReaderCaptionTitle::JoinWaitThread() {
  if (!wait_thread_) return;
  // The worker's box may still be ending; messages sent to this thread
  // meanwhile are delivered so that it cannot wait on us.
  while (MsgWaitForMultipleObjects(1, &wait_thread_, FALSE, INFINITE, QS_SENDMESSAGE) !=
         WAIT_OBJECT_0) {
    MSG msg{};
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  CloseHandle(wait_thread_);
  wait_thread_ = nullptr;
}

int CReaderCaptionTitle::LogIn(int automatic, int force) {
  CReader_AccountFields* account = Reader_ChromeGetAccountFields();
  if (!force && account && account->signed_in) return 1;
  if (InterlockedExchange(&login_busy_, 1)) return 0;
  bool was_signed_in = false;
  if (force && account) {
    was_signed_in = account->signed_in != 0;
    account->Clear();
    UpdateAccountState();
  }
  CKL_WideString user, password, token;
  if (automatic) {
    JoinWaitThread();
    cct::WaitBox().Reset(cct::kWaitText, kReaderStoreBoxWait);
    wait_thread_ = CreateThread(nullptr, 0, &cct::RunWaitBox, nullptr, 0, nullptr);
    if (wait_thread_) SetThreadPriority(wait_thread_, THREAD_PRIORITY_NORMAL);
    CReader_LoginRecord* record = CReader_LoginRecord::Get();
    if (record->IsLoaded()) {
      user = record->GetUserName();
      password = record->GetPassword();
      Reader_AccountLogin(user, password, token);
    }
  } else {
    CReader_LoginDlg dialog(Frame());
    if (dialog.DoModal() == IDOK) {
      user = dialog.m_strUserName;
      password = dialog.m_strPassword;
      token = dialog.m_strToken;
    }
  }
  int result = 0;
  if (automatic) {
    cct::WaitBox().Close();
    JoinWaitThread();
  }
  if (!token.IsEmpty() && account) {
    account->signed_in = 1;
    account->user_name = user;
    account->password = password;
    account->token = token;
    UpdateAccountState();
    NotifyAccount(automatic ? 2 : 1);
    result = 1;
  } else if (automatic) {
    UpdateAccountState();
  } else if (was_signed_in) {
    NotifyAccount(0);
  }
  password.Empty();
  InterlockedExchange(&login_busy_, 0);
  return result;
}

void CReaderCaptionTitle::SignOut() {
  if (logout_dialog_open_) return;
  logout_dialog_open_ = TRUE;
  CReader_LogoutDlg dialog(Frame());
  if (dialog.DoModal() == IDOK && dialog.m_nResult == kReaderLogoutSignOut) {
    if (CReader_AccountFields* account = Reader_ChromeGetAccountFields()) account->Clear();
    UpdateAccountState();
    NotifyAccount(0);
  }
  logout_dialog_open_ = FALSE;
}

void CReaderCaptionTitle::UpdateAccountState() {
  CReader_AccountFields* account = Reader_ChromeGetAccountFields();
  const CKL_WideString user = account ? account->user_name : CKL_WideString();
  if (account_text_ == user) return;
  signing_in_ = FALSE;
  account_text_ = user;
  const bool signed_in = account && account->signed_in;
  if (buttons_[kLogin] && buttons_[kLogout]) {
    ::ShowWindow(buttons_[kLogout]->m_hWnd, signed_in ? SW_SHOW : SW_HIDE);
    ::ShowWindow(buttons_[kLogin]->m_hWnd, signed_in ? SW_HIDE : SW_SHOW);
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReaderCaptionTitle::SetMaximized(BOOL maximized) {
  if (CReaderCaptionTitleButton* button = buttons_[kMaximize].get()) {
    if (button->m_hWnd)
      ::SetWindowLongPtrW(button->m_hWnd, GWLP_ID, maximized ? cct::kRestoreId : cct::kMaximizeId);
    button->SetTooltip(cct::LoadText(maximized ? cct::kRestoreTip : cct::kMaximizeTip));
  }
  if (maximized_ == maximized) return;
  maximized_ = maximized;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReaderCaptionTitle::SetActive(BOOL active) {
  if (active_ == active) return;
  active_ = active;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CReaderCaptionTitle::OnSetAccData(LONG child) {
  const CReaderCaptionTitleButton* button = ButtonAt(KitAccUnpackPoint(child), false);
  if (!button) return FALSE;
  m_accData.name = button->GetTooltip();
  m_accData.default_action = u"Press";
  m_accData.role = ROLE_SYSTEM_PUSHBUTTON;
  m_accData.state = STATE_SYSTEM_FOCUSABLE;
  ::GetWindowRect(button->m_hWnd, &m_accData.location);
  return TRUE;
}

HRESULT CReaderCaptionTitle::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  const HWND frame = Frame();
  if (!frame) return E_INVALIDARG;
  return AccessibleObjectFromWindow(frame, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT CReaderCaptionTitle::accDoDefaultAction(VARIANT child) {
  if (child.vt != VT_I4) return E_INVALIDARG;
  const CReaderCaptionTitleButton* button = ButtonAt(KitAccUnpackPoint(child.lVal), false);
  if (!button) return E_INVALIDARG;
  ::PostMessageW(button->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  ::PostMessageW(button->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  return S_OK;
}

void CReaderCaptionTitle::OnDestroy() {
  JoinWaitThread();
  for (auto& button : buttons_)
    if (button && button->m_hWnd) button->DestroyWindow();
  KitControlBar::OnDestroy();
}
