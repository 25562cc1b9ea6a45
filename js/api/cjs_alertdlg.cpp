#include "js/api/cjs_alertdlg.h"

#include <algorithm>
#include <span>

#include "js/api/cjs_scriptdialog.h"
#include "js/api/ijs_scripthost.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace {

constexpr FwCmdEntry kAlertCommands[] = {
    FwOnCommand<&CJS_AlertDlg::OnButtonOK>(kJSAlertOK),
    FwOnCommand<&CJS_AlertDlg::OnButtonCancel>(kJSAlertCancel),
    FwOnCommand<&CJS_AlertDlg::OnButtonYes>(kJSAlertYes),
    FwOnCommand<&CJS_AlertDlg::OnButtonNo>(kJSAlertNo),
};

constexpr uint32_t kAlertButtons[] = {kJSAlertOK, kJSAlertCancel, kJSAlertYes, kJSAlertNo};
constexpr int32_t kMinimumMessageWidth = 300;
constexpr int kButtonRightMargin = 20;
constexpr int kButtonGap = 10;

// The buttons a set shows, right to left.
std::span<const uint32_t> ButtonsOfSet(int32_t button_set) {
  static constexpr uint32_t kOK[] = {kJSAlertOK};
  static constexpr uint32_t kOKCancel[] = {kJSAlertCancel, kJSAlertOK};
  static constexpr uint32_t kYesNo[] = {kJSAlertNo, kJSAlertYes};
  static constexpr uint32_t kYesNoCancel[] = {kJSAlertCancel, kJSAlertNo, kJSAlertYes};
  switch (button_set) {
    case 1:
      return kOKCancel;
    case 2:
      return kYesNo;
    case 3:
      return kYesNoCancel;
    default:
      return kOK;
  }
}

LPCWSTR StockIconOf(int32_t icon) {
  switch (icon) {
    case 1:
      return IDI_WARNING;
    case 2:
      return IDI_QUESTION;
    case 3:
      return IDI_INFORMATION;
    default:
      return IDI_ERROR;
  }
}

}  // namespace

const FwCmdMap CJS_AlertDlg::kCommandMap{&FwDialog::kCommandMap, kAlertCommands};

CJS_AlertDlg::CJS_AlertDlg(IJS_ScriptHost* host, CReader_PageView* page_view)
    : CJS_ScriptDialog(host, page_view, kJSAlertDialog) {}

CJS_AlertDlg::~CJS_AlertDlg() = default;

CKL_WideString CJS_AlertDlg::NormaliseLineBreaks(const CKL_WideString& message) {
  CKL_WideString text = message;
  text.Replace(u"\r\n", u"\r");
  text.Replace(u"\n\r", u"\r");
  text.Replace(u"\n", u"\r");
  text.Replace(u"\r", u"\r\n");
  return text;
}

void CJS_AlertDlg::SetMessage(const CKL_WideString& message) {
  message_ = NormaliseLineBreaks(message);
}

int32_t CJS_AlertDlg::Run(HWND owner) {
  const INT_PTR ended = RunOver(owner);
  if (release_target_ && IsWindow(release_target_)) {
    PostMessageW(release_target_, WM_LBUTTONUP, release_flags_, release_point_);
  }
  return ended == -1 ? 0 : result_;
}

SIZE CJS_AlertDlg::MeasureText(const CKL_WideString& message, HDC dc, int32_t width_limit) {
  SIZE result{kMinimumMessageWidth, 0};
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const char16_t* text = message;
  const int length = message.GetLength();
  bool line_start = true;
  int p = 0;
  while (p < length) {
    if (text[p] == u'\r' && p + 1 < length && text[p + 1] == u'\n') {
      if (line_start) result.cy += metrics.tmHeight;
      p += 2;
      line_start = true;
      continue;
    }
    int end = message.Find(u"\r\n", p);
    if (end < 0) end = length;
    // A piece longer than the limit in characters is wider than the limit
    // already; measuring only that much keeps a long line linear.
    const int count = std::min(end - p, std::max(width_limit, 0) + 1);
    int fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc, text + p, count, width_limit, &fit, nullptr, &size);
    result.cy += size.cy;
    result.cx = std::max(result.cx, size.cx);
    // A limit narrower than one character fits none; the line still moves
    // on, one character at a time.
    p += std::max(fit, 1);
    line_start = false;
  }
  return result;
}

BOOL CJS_AlertDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  StartDialog();
  int32_t grown = 0;
  FitToMessage(&grown);
  PlaceButtons(grown);
  SendDlgItemMessage(kJSAlertIcon, STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIconW(nullptr, StockIconOf(icon_))));
  previous_capture_ = ::SetCapture(m_hWnd);
  // Enter on a focused button would press it; the message box, which
  // wants Enter for itself and ignores it read-only, keeps the alert open
  // until a button is chosen. SetFocus leaves its text unselected.
  if (HWND box = ::GetDlgItem(m_hWnd, kJSAlertMessage)) {
    ::SetFocus(box);
    return FALSE;
  }
  return TRUE;
}

void CJS_AlertDlg::FitToMessage(int32_t* grown) {
  HWND box = ::GetDlgItem(m_hWnd, kJSAlertMessage);
  if (!box) return;
  RECT box_rect;
  ::GetWindowRect(box, &box_rect);
  const int box_width = box_rect.right - box_rect.left;
  const int box_height = box_rect.bottom - box_rect.top;
  HDC dc = ::GetDC(box);
  const SIZE needed = MeasureText(message_, dc, box_width);
  ::ReleaseDC(box, dc);
  const int taller = std::max(0, static_cast<int>(needed.cy) - box_height);
  const int narrower = needed.cx < box_width ? box_width - static_cast<int>(needed.cx) : 0;
  if (taller || narrower) {
    RECT dialog_rect;
    GetWindowRect(&dialog_rect);
    constexpr UINT kResize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(nullptr, 0, 0, dialog_rect.right - dialog_rect.left - narrower,
                 dialog_rect.bottom - dialog_rect.top + taller, kResize);
    ::SetWindowPos(box, nullptr, 0, 0, box_width - narrower, box_height + taller, kResize);
  }
  ::SetWindowTextW(box, message_);
  *grown = taller;
}

void CJS_AlertDlg::PlaceButtons(int32_t grown) {
  HWND ok = ::GetDlgItem(m_hWnd, kJSAlertOK);
  if (!ok) return;
  RECT dialog_rect;
  GetWindowRect(&dialog_rect);
  ScreenToClient(&dialog_rect);
  RECT ok_rect;
  ::GetWindowRect(ok, &ok_rect);
  ScreenToClient(&ok_rect);
  const int width = ok_rect.right - ok_rect.left;
  const int height = ok_rect.bottom - ok_rect.top;
  const int top = ok_rect.top + grown;
  const std::span<const uint32_t> shown = ButtonsOfSet(button_set_);
  int right = dialog_rect.right - kButtonRightMargin;
  for (uint32_t id : shown) {
    if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
      ::SetWindowPos(button, nullptr, right - width, top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    right -= width + kButtonGap;
  }
  for (uint32_t id : kAlertButtons) {
    if (std::find(shown.begin(), shown.end(), id) != shown.end()) continue;
    if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(button, SW_HIDE);
  }
}

void CJS_AlertDlg::GiveCaptureBack() {
  ::ReleaseCapture();
  if (previous_capture_ && IsWindow(previous_capture_)) ::SetCapture(previous_capture_);
}

void CJS_AlertDlg::OnLButtonDown(UINT flags, POINT point) {
  if (::GetCapture() == m_hWnd) GiveCaptureBack();
  FwDialog::OnLButtonDown(flags, point);
}

void CJS_AlertDlg::OnMouseMove(UINT flags, POINT point) {
  if (!(flags & MK_LBUTTON) && ::GetCapture() == m_hWnd) GiveCaptureBack();
  FwDialog::OnMouseMove(flags, point);
}

void CJS_AlertDlg::OnLButtonUp(UINT flags, POINT point) {
  if (::GetCapture() != m_hWnd) {
    FwDialog::OnLButtonUp(flags, point);
    return;
  }
  GiveCaptureBack();
  if (!page_view_) return;
  // The page window saw the press; it gets the release in its own
  // coordinates once the dialog has gone.
  POINT screen = point;
  ClientToScreen(&screen);
  int32_t x = screen.x, y = screen.y;
  host_->PageViewScreenToClient(page_view_, x, y);
  release_target_ = host_->GetPageViewWindow(page_view_);
  release_flags_ = flags;
  release_point_ = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

HBRUSH CJS_AlertDlg::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  HBRUSH brush = FwDialog::OnCtlColor(dc, control, ctl_type);
  if (brush_ && control && control->m_hWnd == ::GetDlgItem(m_hWnd, kJSAlertMessage)) return brush_;
  return brush;
}

void CJS_AlertDlg::EndWith(int32_t code) {
  if (::GetCapture() == m_hWnd) GiveCaptureBack();
  result_ = code;
  EndDialog(code);
}
