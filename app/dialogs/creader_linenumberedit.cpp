#include "app/dialogs/creader_linenumberedit.h"

#include <cstdio>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace line_number_edit_detail {

constexpr int kMarginPadding = 6;

constexpr FwCmdEntry kLineNumberCommands[] = {
    FwOnReflectControlEx<&CReader_LineNumberEdit::OnTextChanged>(EN_CHANGE),
};

// The number as the margin shows it.
int FormatLineNumber(char16_t* out, int room, int line) {
  char narrow[16];
  const int length = std::snprintf(narrow, sizeof narrow, "%05i", line);
  int i = 0;
  for (; i < length && i + 1 < room; ++i) out[i] = static_cast<char16_t>(narrow[i]);
  out[i] = 0;
  return i;
}

}  // namespace line_number_edit_detail

const FwRuntimeClass CReader_LineNumberEdit::kClass =
    FwRuntimeClassOf<CReader_LineNumberEdit, FwEdit>("CReader_LineNumberEdit");
const FwCmdMap CReader_LineNumberEdit::kCommandMap{&FwEdit::kCommandMap,
                                                   line_number_edit_detail::kLineNumberCommands};

void CReader_LineNumberEdit::PreSubclassWindow() {
  FwEdit::PreSubclassWindow();
  UpdateMargin();
}

void CReader_LineNumberEdit::UpdateMargin() {
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, u"00000", 5, &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  const int margin = size.cx + line_number_edit_detail::kMarginPadding;
  if (margin != margin_) {
    margin_ = margin;
    ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(margin_, 0));
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CReader_LineNumberEdit::OnTextChanged() {
  UpdateMargin();
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageW(parent, kChangedMessage, 0, 0);
  return FALSE;
}

LRESULT CReader_LineNumberEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSelectLineMessage) {
    SelectVisibleLine(static_cast<int>(wParam));
    return 0;
  }
  if (message == WM_LBUTTONDOWN && static_cast<short>(LOWORD(lParam)) < margin_) {
    const int y = static_cast<short>(HIWORD(lParam));
    ::SendMessageW(m_hWnd, kSelectLineMessage, static_cast<WPARAM>(y / LineHeight()), 0);
    return 0;
  }
  const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
  if (message == WM_PAINT || message == WM_VSCROLL || message == WM_MOUSEWHEEL) PaintNumbers();
  return result;
}

int CReader_LineNumberEdit::LineHeight() {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 13;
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

void CReader_LineNumberEdit::PaintNumbers() {
  using namespace line_number_edit_detail;
  if (!m_hWnd || margin_ <= 0) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC dc = ::GetDC(m_hWnd);
  RECT band{client.left, client.top, client.left + margin_ - kMarginPadding / 2, client.bottom};
  HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  ::FillRect(dc, &band, back);
  ::DeleteObject(back);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  const int line_height = metrics.tmHeight > 0 ? metrics.tmHeight : 13;
  const int first = static_cast<int>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int count = static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  for (int line = first, y = client.top + 1; line < count && y < client.bottom;
       ++line, y += line_height) {
    char16_t text[16];
    const int length = FormatLineNumber(text, 16, line);
    ::TextOutW(dc, client.left + 1, y, text, length);
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
}
