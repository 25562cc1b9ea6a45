#include "dialogs/creader_linenumberedit.h"

#include <algorithm>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace line_number_edit_detail {

constexpr FwCmdEntry kLineNumberCommands[] = {
    FwOnReflectControlEx<&CReader_LineNumberEdit::OnTextChanged>(EN_CHANGE),
    FwOnReflectControlEx<&CReader_LineNumberEdit::OnScrolled>(EN_VSCROLL),
};

CKL_WideString FormatNumber(const CKL_WideString& format, int32_t number) {
  CKL_WideString text;
  text.Format(static_cast<const char16_t*>(format), number);
  return text;
}

// The size of "0" in the font a window reports (its parent's for the
// gutter).
SIZE ZeroSize(HWND font_owner, HWND dc_window) {
  SIZE size{};
  HDC dc = ::GetDC(dc_window);
  if (!dc) return size;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(font_owner, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  ::GetTextExtentPoint32W(dc, u"0", 1, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(dc_window, dc);
  return size;
}

}  // namespace line_number_edit_detail

// The gutter.

void CReader_LineNumberGutter::Redraw(bool redraw) {
  if (!m_hWnd) return;
  // The window text is the numbers shown, for readers of the screen and
  // for the test harness.
  CKL_WideString shown;
  for (int32_t n = first_; end_ != 0 && n < end_; ++n) {
    if (n != first_) shown += u" ";
    shown += line_number_edit_detail::FormatNumber(format_, n);
  }
  char16_t current[512] = {};
  ::GetWindowTextW(m_hWnd, current, 512);
  if (shown != CKL_WideString(current)) ::SetWindowTextW(m_hWnd, shown);
  if (redraw) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
}

void CReader_LineNumberGutter::SetTextColor(COLORREF color, bool redraw) {
  text_color_ = color;
  Redraw(redraw);
}

void CReader_LineNumberGutter::SetBackColor(COLORREF color, bool redraw) {
  back_color_ = color;
  Redraw(redraw);
}

void CReader_LineNumberGutter::SetRange(int32_t first, int32_t end, bool redraw) {
  first_ = first;
  end_ = end;
  Redraw(redraw);
}

void CReader_LineNumberGutter::SetFormat(const CKL_WideString& format, bool redraw) {
  format_ = format;
  Redraw(redraw);
}

int CReader_LineNumberGutter::NumberHeight() const {
  const SIZE size = line_number_edit_detail::ZeroSize(::GetParent(m_hWnd), m_hWnd);
  return size.cy > 0 ? size.cy : 1;
}

LRESULT CReader_LineNumberGutter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN: {
      const int y = static_cast<short>(HIWORD(lParam));
      if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, kClickedMessage,
                       static_cast<WPARAM>(std::max(0, y) / NumberHeight()), 0);
      break;
    }
    default:
      break;
  }
  return FwStatic::WindowProc(message, wParam, lParam);
}

void CReader_LineNumberGutter::Paint() {
  PAINTSTRUCT ps;
  HDC screen = ::BeginPaint(m_hWnd, &ps);
  if (!screen) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right, height = client.bottom;
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap =
      dc && width > 0 && height > 0 ? ::CreateCompatibleBitmap(screen, width, height) : nullptr;
  if (bitmap) {
    HGDIOBJ old_bitmap = ::SelectObject(dc, bitmap);
    HBRUSH back = ::CreateSolidBrush(back_color_);
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    HPEN pen = ::CreatePen(PS_SOLID, 1, text_color_);
    HGDIOBJ old_pen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, width - 1, 0, nullptr);
    ::LineTo(dc, width - 1, height);
    ::SelectObject(dc, old_pen);
    ::DeleteObject(pen);
    if (end_ != 0) {
      HGDIOBJ font =
          reinterpret_cast<HGDIOBJ>(::SendMessageW(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
      HGDIOBJ old_font = font ? ::SelectObject(dc, font) : nullptr;
      ::SetTextColor(dc, text_color_);
      ::SetBkColor(dc, back_color_);
      ::SetBkMode(dc, OPAQUE);
      SIZE zero{};
      ::GetTextExtentPoint32W(dc, u"0", 1, &zero);
      for (int32_t n = first_; n < end_; ++n) {
        const CKL_WideString text = line_number_edit_detail::FormatNumber(format_, n);
        ::TextOutW(dc, 2, top_offset_ + zero.cy * (n - first_), text, text.GetLength());
      }
      if (old_font) ::SelectObject(dc, old_font);
    }
    ::BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, old_bitmap);
    ::DeleteObject(bitmap);
  }
  if (dc) ::DeleteDC(dc);
  ::EndPaint(m_hWnd, &ps);
}

// The edit.

const FwRuntimeClass CReader_LineNumberEdit::kClass =
    FwRuntimeClassOf<CReader_LineNumberEdit, FwEdit>("CReader_LineNumberEdit");
const FwCmdMap CReader_LineNumberEdit::kCommandMap{&FwEdit::kCommandMap,
                                                   line_number_edit_detail::kLineNumberCommands};

CReader_LineNumberEdit::CReader_LineNumberEdit()
    : disabled_text_(::GetSysColor(COLOR_GRAYTEXT)), disabled_back_(::GetSysColor(COLOR_BTNFACE)) {
  ApplyColors();
}

void CReader_LineNumberEdit::SetEnabledColors(COLORREF text, COLORREF back, bool system) {
  enabled_text_ = text;
  enabled_back_ = back;
  system_enabled_ = system;
  ApplyColors();
}

void CReader_LineNumberEdit::SetDisabledColors(COLORREF text, COLORREF back, bool system) {
  disabled_text_ = text;
  disabled_back_ = back;
  system_disabled_ = system;
  ApplyColors();
}

void CReader_LineNumberEdit::SetMaxLines(int32_t lines) {
  max_lines_ = lines;
  if (m_hWnd) Layout();
}

void CReader_LineNumberEdit::SetFirstLineNumber(int32_t number) {
  first_line_number_ = number;
  if (m_hWnd) Layout();
}

void CReader_LineNumberEdit::SetFormat(const CKL_WideString& format) {
  format_ = format;
  gutter_.SetFormat(format_, false);
  if (m_hWnd) Layout();
}

void CReader_LineNumberEdit::ApplyColors() {
  if (system_enabled_) {
    enabled_text_ = ::GetSysColor(COLOR_WINDOWTEXT);
    enabled_back_ = ::GetSysColor(COLOR_WINDOW);
  }
  if (system_disabled_) {
    disabled_text_ = ::GetSysColor(COLOR_GRAYTEXT);
    disabled_back_ = ::GetSysColor(COLOR_BTNFACE);
  }
  const bool enabled = !m_hWnd || ::IsWindowEnabled(m_hWnd);
  gutter_.SetTextColor(enabled ? enabled_text_ : disabled_text_, false);
  gutter_.SetBackColor(enabled ? enabled_back_ : disabled_back_, true);
}

void CReader_LineNumberEdit::PreSubclassWindow() {
  FwEdit::PreSubclassWindow();
  gutter_.SetFormat(format_, false);
  Layout();
  ApplyColors();
}

int32_t CReader_LineNumberEdit::GutterWidth() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return 0;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  SIZE zero{};
  ::GetTextExtentPoint32W(dc, u"0", 1, &zero);
  char_width_ = zero.cx;
  char_height_ = zero.cy;
  // Wide enough for the largest number the edit can come to show.
  const int32_t largest = max_lines_ > 0
                              ? max_lines_ + first_line_number_
                              : static_cast<int32_t>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0));
  const CKL_WideString text = line_number_edit_detail::FormatNumber(format_, largest);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cx + 5;
}

void CReader_LineNumberEdit::Layout() {
  if (!m_hWnd) return;
  gutter_width_ = GutterWidth();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT format = client;
  format.left = gutter_width_ + 1;
  ::SendMessageW(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const RECT place{0, 0, gutter_width_, client.bottom};
  if (gutter_.m_hWnd) {
    ::MoveWindow(gutter_.m_hWnd, 0, 0, gutter_width_, client.bottom, TRUE);
  } else {
    // The edit's own painting leaves the gutter alone.
    ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
    gutter_.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, place, this, kGutterId);
  }
  RECT shown{};
  ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  gutter_.SetTopOffset(shown.top);
  UpdateRange();
}

void CReader_LineNumberEdit::UpdateRange() {
  if (!m_hWnd || char_height_ <= 0) return;
  const int32_t count = static_cast<int32_t>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0));
  const int32_t first = static_cast<int32_t>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t visible = client.bottom / char_height_;
  int32_t end = std::min(count + first_line_number_, first + first_line_number_ + visible);
  if (max_lines_ > 0) end = std::min(end, max_lines_ + first_line_number_);
  gutter_.SetRange(first + first_line_number_, end);
}

BOOL CReader_LineNumberEdit::OnTextChanged() {
  UpdateRange();
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageW(parent, kChangedMessage, 0, 0);
  return FALSE;
}

BOOL CReader_LineNumberEdit::OnScrolled() {
  UpdateRange();
  return FALSE;
}

LRESULT CReader_LineNumberEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kSelectLineMessage:
      SelectVisibleLine(static_cast<int>(wParam));
      return 0;
    case WM_CHAR:
      // The control's own clipboard operations for Ctrl+A, C, V, X and Z.
      if (::GetKeyState(VK_CONTROL) & 0x8000) {
        switch (wParam) {
          case 1:
            ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
            return 0;
          case 3:
            ::SendMessageW(m_hWnd, WM_COPY, 0, 0);
            return 0;
          case 22:
            ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
            return 0;
          case 24:
            ::SendMessageW(m_hWnd, WM_CUT, 0, 0);
            return 0;
          case 26:
            ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
            return 0;
          default:
            break;
        }
      }
      break;
    default:
      break;
  }
  const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SETFONT:
      Layout();
      break;
    case WM_SIZE:
      if (gutter_.m_hWnd) Layout();
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_SETTEXT:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
      UpdateRange();
      break;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      ApplyColors();
      break;
    default:
      break;
  }
  return result;
}

void CReader_LineNumberEdit::SelectVisibleLine(int visible_line) {
  const int line =
      visible_line + static_cast<int>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  const LRESULT start = ::SendMessageW(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  if (start < 0) return;
  const LRESULT next = ::SendMessageW(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0);
  const LRESULT end =
      next < 0 ? start + ::SendMessageW(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0)
               : next - 1;
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}
