#include "app/chrome/creader_progresswnd.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_styles.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace progress_wnd_detail {

constexpr char16_t kProgressWindowClass[] = u"ReaderProgressWnd";
constexpr int kMaxText = 512;

void RegisterProgressClass() {
  static const bool registered = [] {
    plat::RegisterSystemControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = LoadCursorW(nullptr, IDC_APPSTARTING);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kProgressWindowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

// The cancel button's picture as a premultiplied DIB section, or null.
HBITMAP LoadCancelPicture() {
  const bool installed_here = Reader_GetPictureResourcePackage() == nullptr;
  if (installed_here) Reader_InstallBuiltinPictures();
  HBITMAP section = nullptr;
  if (std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(kReaderProgressCancelPicture)) {
    section = Reader_CreateDIBSection(picture.get());
    if (section) Reader_PremultiplyAlpha(section, true);
  }
  if (installed_here) Reader_UninstallBuiltinPictures();
  return section;
}

SIZE TextExtent(HFONT font, const char16_t* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int TrimmedLength(const std::u16string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return static_cast<int>(end - begin);
}

std::u16string WindowTextOf(HWND hwnd) {
  char16_t buffer[kMaxText] = {};
  const int length = GetWindowTextW(hwnd, buffer, kMaxText);
  return std::u16string(buffer, std::max(length, 0));
}

// The look's colours for the message line: text and background.
void LabelColors(COLORREF* text, COLORREF* back) {
  KitVisualManager* manager = KitVisualManager::GetInstance();
  if (Reader_ChromeIsClassicLook()) {
    if (manager && manager->IsKindOf(&CDefaultStyle::kClass)) {
      const auto* style = static_cast<CDefaultStyle*>(manager);
      *text = style->GetPaneTextColor();
      *back = style->GetPaneBackColor();
      return;
    }
  } else if (manager && manager->IsKindOf(&CReaderStyle::kClass)) {
    static_cast<CReaderStyle*>(manager)->GetProgressColors(nullptr, nullptr, text, back);
    return;
  }
  *text = RGB(255, 255, 255);
  *back = RGB(0, 0, 0);
}

}  // namespace progress_wnd_detail

namespace pwd = progress_wnd_detail;

// ---- The message line ----------------------------------------------------

void CReader_ProgressLabel::OnPaint() { ::ValidateRect(m_hWnd, nullptr); }

HBRUSH CReader_ProgressLabel::CtlColor(HDC dc, UINT) {
  COLORREF text = 0, back = 0;
  pwd::LabelColors(&text, &back);
  ::SetTextColor(dc, text);
  ::SetBkColor(dc, back);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// ---- The window ------------------------------------------------------------

CReader_ProgressWnd::CReader_ProgressWnd() : title_(u"Progress") {
  Reader_LoadString(button_text_, kReaderProgressCancelTextId);
  if (button_text_.IsEmpty()) button_text_ = u" Cancel ";
}

CReader_ProgressWnd::~CReader_ProgressWnd() {
  Destroy();
  if (font_) DeleteObject(font_);
}

COLORREF CReader_ProgressWnd::GetBackColor() {
  KitVisualManager* manager = KitVisualManager::GetInstance();
  if (Reader_ChromeIsClassicLook()) {
    if (manager && manager->IsKindOf(&CDefaultStyle::kClass))
      return static_cast<CDefaultStyle*>(manager)->GetPaneBackColor();
  } else if (manager && manager->IsKindOf(&CReaderStyle::kClass)) {
    COLORREF back = 0;
    static_cast<CReaderStyle*>(manager)->GetProgressColors(nullptr, nullptr, nullptr, &back);
    return back;
  }
  return GetSysColor(COLOR_BTNFACE);
}

bool CReader_ProgressWnd::Create(HWND owner, int32_t style) {
  if (m_hWnd) return true;
  style_ = style;
  return Create(owner, u"Progress", FALSE, TRUE) != 0;
}

BOOL CReader_ProgressWnd::Create(HWND owner, LPCWSTR title, BOOL smooth, BOOL show_cancel) {
  if (m_hWnd) return TRUE;
  previous_focus_ = ::GetFocus();
  pwd::RegisterProgressClass();
  if (title) title_ = title;
  show_cancel_ = show_cancel ? 1 : 0;
  if (!font_) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    font_ = CreateFontIndirectW(&ncm.lfMessageFont);
  }
  if (!owner) {
    FwThread* thread = FwGetThread();
    if (thread && thread->GetMainWnd()) owner = thread->GetMainWnd()->m_hWnd;
  }
  if (!CreateEx(0, pwd::kProgressWindowClass, title_, WS_POPUP, RECT{0, 0, 250, 80}, owner, 0))
    return FALSE;
  cancelled_ = 0;
  const RECT none{0, 0, 0, 0};
  bool made = label_.Create(u"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, none,
                            this, kReaderProgressTextId) != 0;
  made = made && bar_.Create(WS_CHILD | WS_VISIBLE | (smooth ? PBS_SMOOTH : 0), none, this,
                             kReaderProgressBarId);
  cancel_ = std::make_unique<KitButton>();
  made = made && cancel_->Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this,
                                 kReaderProgressCancelId);
  if (!made) {
    FwWnd::DestroyWindow();
    cancel_.reset();
    return FALSE;
  }
  if (HBITMAP picture = pwd::LoadCancelPicture()) cancel_->SetImage(picture);
  bar_.SetRange32(lower_, upper_);
  bar_.SetStep(step_);
  bar_.SetPos(position_);
  label_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  Layout(text_lines_, 380);
  PlaceAtOwner();
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::UpdateWindow(m_hWnd);
  return TRUE;
}

void CReader_ProgressWnd::Layout(int lines, int width) {
  std::u16string probe = u"M";
  for (int i = 1; i < lines; ++i) probe += u"\nM";
  const SIZE line = pwd::TextExtent(font_, probe.c_str());
  const RECT text{7, 7, 7 + width, 7 + line.cy};
  SIZE image{0, 0};
  if (cancel_) image = cancel_->GetImageSize();
  std::u16string caption(static_cast<const char16_t*>(button_text_), button_text_.GetLength());
  caption += u"  ";
  const int caption_width = pwd::TextExtent(font_, caption.c_str()).cx;
  RECT button{};
  button.left = text.right - caption_width - 4 * GetSystemMetrics(SM_CXEDGE);
  button.top = text.bottom + 7;
  button.right = button.left + image.cx + 14;
  button.bottom = button.top + image.cy + 7;
  const int client_width = width - 16;
  const int client_height = (text.bottom - text.top) + (button.bottom - button.top) + 21;
  RECT bar{text.left, button.top + GetSystemMetrics(SM_CYEDGE), button.left - 7,
           button.bottom - GetSystemMetrics(SM_CYEDGE)};
  // Without the button the bar takes its row, across the visible width.
  if (!show_cancel_) bar.right = std::min<LONG>(text.right, client_width - 7);

  RECT window{0, 0, client_width, client_height};
  AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::MoveWindow(label_.m_hWnd, text.left, text.top, text.right - text.left, text.bottom - text.top,
               TRUE);
  ::MoveWindow(bar_.m_hWnd, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
  ::MoveWindow(cancel_->m_hWnd, button.left, button.top, button.right - button.left,
               button.bottom - button.top, TRUE);
  ::ShowWindow(cancel_->m_hWnd, show_cancel_ ? SW_SHOWNA : SW_HIDE);
}

void CReader_ProgressWnd::PlaceAtOwner() {
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) return;
  RECT over{}, client{};
  ::GetWindowRect(owner, &over);
  ::GetClientRect(m_hWnd, &client);
  ::SetWindowPos(m_hWnd, nullptr, over.right - client.right - 40, over.bottom - client.bottom - 45,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_ProgressWnd::GoModal(LPCWSTR title, BOOL smooth) {
  if (!m_hWnd && !Create(nullptr, title, smooth, TRUE)) return;
  if (modal_) return;
  HWND top = m_hWnd;
  for (HWND next = ::GetParent(top); next && ::IsWindowEnabled(next); next = ::GetParent(top))
    top = next;
  if (top != m_hWnd) {
    ::EnableWindow(top, FALSE);
    owner_made_modal_ = top;
  }
  ::EnableWindow(m_hWnd, TRUE);
  modal_ = 1;
}

void CReader_ProgressWnd::Destroy() {
  // The owner comes back before the window goes, so activation returns to
  // it rather than to some other program's window.
  if (modal_) {
    modal_ = 0;
    if (owner_made_modal_ && ::IsWindow(owner_made_modal_)) ::EnableWindow(owner_made_modal_, TRUE);
  }
  owner_made_modal_ = nullptr;
  if (m_hWnd) {
    FwWnd::DestroyWindow();
    if (previous_focus_ && ::IsWindow(previous_focus_)) ::SetFocus(previous_focus_);
  }
  previous_focus_ = nullptr;
  cancel_.reset();
}

HWND CReader_ProgressWnd::GetCancelButton() const { return cancel_ ? cancel_->m_hWnd : nullptr; }

void CReader_ProgressWnd::SetRange(int32_t lower, int32_t upper, int32_t step) {
  lower_ = lower;
  upper_ = upper;
  step_ = step;
  if (!m_hWnd) return;
  bar_.SetRange32(lower, upper);
  bar_.SetStep(step);
}

int32_t CReader_ProgressWnd::SetStep(int32_t step) {
  const int32_t previous = step_;
  step_ = step;
  if (m_hWnd) bar_.SetStep(step);
  return previous;
}

int32_t CReader_ProgressWnd::SetPos(int32_t position) {
  if (!m_hWnd) {
    position_ = position;
    return 0;
  }
  if (!::IsWindowVisible(m_hWnd)) Show();
  position_ = position;
  int32_t percent = 0;
  if (lower_ < upper_) {
    const double done =
        (static_cast<double>(position) - lower_) * 100.0 / (static_cast<double>(upper_) - lower_);
    percent = static_cast<int32_t>(done + 0.5);
  }
  if (percent != percent_shown_) {
    percent_shown_ = percent;
    std::u16string title(static_cast<const char16_t*>(title_), title_.GetLength());
    for (char c : " [" + std::to_string(percent) + "%]") title += static_cast<char16_t>(c);
    ::SetWindowTextW(m_hWnd, title.c_str());
  }
  return static_cast<int32_t>(bar_.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}

int32_t CReader_ProgressWnd::GetPos() const { return m_hWnd ? bar_.GetPos() : position_; }

void CReader_ProgressWnd::SetText(const CKL_WideString& text) {
  if (!m_hWnd) return;
  std::u16string line(static_cast<const char16_t*>(text), text.GetLength());
  const int shown = pwd::TrimmedLength(pwd::WindowTextOf(label_.m_hWnd));
  const int length = static_cast<int>(line.size());
  if (length < shown) {
    for (int i = 0; i < shown - length + 21; ++i) line += u"  ";
  }
  if (line.size() > pwd::kMaxText - 1) line.resize(pwd::kMaxText - 1);
  text_ = CKL_WideString(line.c_str(), static_cast<int>(line.size()));
  ::SetWindowTextW(label_.m_hWnd, line.c_str());
}

void CReader_ProgressWnd::Clear() {
  if (!m_hWnd) return;
  SetText(CKL_WideString(u""));
  SetPos(0);
  cancelled_ = 0;
  position_ = 0;
  ::UpdateWindow(m_hWnd);
}

void CReader_ProgressWnd::Show() {
  if (!m_hWnd || ::IsWindowVisible(m_hWnd)) return;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | WS_VISIBLE);
  ::ShowWindow(m_hWnd, SW_SHOWNA);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CReader_ProgressWnd::Hide() {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  ::ShowWindow(m_hWnd, SW_HIDE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) & ~WS_VISIBLE);
}

void CReader_ProgressWnd::Cancel() {
  cancelled_ = 1;
  Hide();
  if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::SetForegroundWindow(owner);
}

void CReader_ProgressWnd::PeekAndPump(BOOL cancel_on_esc) {
  if (!m_hWnd) return;
  if (modal_ && ::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
  FwThread* thread = FwGetThread();
  MSG msg{};
  while (!cancelled_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_CHAR && msg.wParam == VK_ESCAPE && cancel_on_esc) {
      Cancel();
      break;
    }
    if (modal_ && msg.message == WM_LBUTTONUP && cancel_ && msg.hwnd) {
      POINT at{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
      ::ClientToScreen(msg.hwnd, &at);
      RECT button{};
      ::GetWindowRect(cancel_->m_hWnd, &button);
      if (PtInRect(&button, at)) {
        Cancel();
        break;
      }
    }
    if (msg.message == WM_TIMER) continue;
    if (msg.message == WM_QUIT) {
      // The application's own loop must still see it and end.
      PostQuitMessage(0);
      return;
    }
    if (thread && thread->PumpFilter(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

BOOL CReader_ProgressWnd::OnEraseBkgnd(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HBRUSH brush = CreateSolidBrush(GetBackColor());
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  // The message line draws only when its text is set; give it again so it
  // shows over the new background.
  if (label_.m_hWnd) ::SetWindowTextW(label_.m_hWnd, pwd::WindowTextOf(label_.m_hWnd).c_str());
  return TRUE;
}

BOOL CReader_ProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kReaderProgressCancelId) {
    Cancel();
    return TRUE;
  }
  return FwWnd::OnCommand(wParam, lParam);
}

void CReader_ProgressWnd::OnClose() { Cancel(); }
