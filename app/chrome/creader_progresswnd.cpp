#include "app/chrome/creader_progresswnd.h"

#include <algorithm>

#include "app/core/config/reader_language.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace {

constexpr char16_t kProgressWindowClass[] = u"ReaderProgressWnd";
constexpr int kWidth = 320, kHeight = 120;

void RegisterProgressClass() {
  static const bool registered = [] {
    plat::RegisterSystemControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kProgressWindowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

CReader_ProgressWnd::CReader_ProgressWnd() : title_(u"Progress") {
  Reader_LoadString(cancel_text_, kReaderProgressCancelTextId);
  if (cancel_text_.IsEmpty()) cancel_text_ = u" Cancel ";
}

CReader_ProgressWnd::~CReader_ProgressWnd() { Destroy(); }

bool CReader_ProgressWnd::Create(HWND owner, int32_t style) {
  if (hwnd_) return true;
  RegisterProgressClass();
  style_ = style;
  RECT over{};
  if (owner) {
    GetWindowRect(owner, &over);
  } else {
    over = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int x = over.left + (over.right - over.left - kWidth) / 2;
  const int y = over.top + (over.bottom - over.top - kHeight) / 2;
  hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kProgressWindowClass, title_,
                          WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, kWidth, kHeight, owner, nullptr,
                          nullptr, nullptr);
  if (!hwnd_) return false;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc));
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = client.right - 20;
  text_ =
      CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 8, width, 18, hwnd_,
                      reinterpret_cast<HMENU>(INT_PTR{kReaderProgressTextId}), nullptr, nullptr);
  bar_ =
      CreateWindowExW(0, u"msctls_progress32", u"", WS_CHILD | WS_VISIBLE, 10, 30, width, 16, hwnd_,
                      reinterpret_cast<HMENU>(INT_PTR{kReaderProgressBarId}), nullptr, nullptr);
  cancel_ = CreateWindowExW(0, u"Button", cancel_text_, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            client.right - 90, client.bottom - 32, 80, 24, hwnd_,
                            reinterpret_cast<HMENU>(INT_PTR{IDCANCEL}), nullptr, nullptr);
  SendMessageW(bar_, PBM_SETRANGE32, static_cast<WPARAM>(minimum_), maximum_);
  SendMessageW(bar_, PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
  return true;
}

void CReader_ProgressWnd::MakeModal() {
  if (!hwnd_ || modal_) return;
  HWND top = GetWindow(hwnd_, GW_OWNER);
  while (top && GetParent(top)) top = GetParent(top);
  if (top && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    disabled_owner_ = top;
  }
  EnableWindow(hwnd_, TRUE);
  modal_ = true;
}

void CReader_ProgressWnd::Destroy() {
  // The owner comes back before the window goes, so activation returns
  // to it rather than to some other program's window.
  if (disabled_owner_ && IsWindow(disabled_owner_)) EnableWindow(disabled_owner_, TRUE);
  disabled_owner_ = nullptr;
  modal_ = false;
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  hwnd_ = text_ = bar_ = cancel_ = nullptr;
}

void CReader_ProgressWnd::SetText(const CKL_WideString& text) {
  if (text_) SetWindowTextW(text_, text);
}

void CReader_ProgressWnd::SetRange(int32_t minimum, int32_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (bar_) SendMessageW(bar_, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void CReader_ProgressWnd::SetStep(int32_t step) {
  step_ = step;
  if (bar_) SendMessageW(bar_, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
}

void CReader_ProgressWnd::SetPos(int32_t position) {
  position_ = position;
  if (bar_) SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CReader_ProgressWnd::StepIt() {
  if (!bar_) {
    position_ += step_;
    return;
  }
  // The bar starts over past its maximum; keep what it shows.
  SendMessageW(bar_, PBM_STEPIT, 0, 0);
  position_ = static_cast<int32_t>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
}

LRESULT CReader_ProgressWnd::WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<CReader_ProgressWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    self->cancelled_ = true;
    return 0;
  }
  if (self && message == WM_CLOSE) {
    self->cancelled_ = true;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
