#include "app/chrome/toolbars/creader_rangeedit.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReader_RangeEdit, KitComboEdit);

namespace creader_rangeedit {

std::string ToOemBytes(const std::u16string& text) {
  const int size = WideCharToMultiByte(CP_OEMCP, 0, reinterpret_cast<LPCWSTR>(text.c_str()),
                                       static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, 0, reinterpret_cast<LPCWSTR>(text.c_str()),
                      static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace creader_rangeedit

void CReader_RangeEdit::SetRange(float minimum, float maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  has_had_focus_ = 0;
}

double CReader_RangeEdit::ReadNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Only a plain decimal form: "inf" and "nan" are no numbers here.
  if (at >= text.size() || !((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value,
                                            std::chars_format::general);
  if (error == std::errc::invalid_argument) return 0;
  (void)end;
  return negative ? -value : value;
}

void CReader_RangeEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  const HWND self = m_hWnd;
  KitComboEdit::OnChar(ch, repeat, flags);
  if (!self || !IsWindow(self)) return;
  const std::u16string text = Reader_WindowText(self);
  if (text.empty()) return;
  const double number = ReadNumber(creader_rangeedit::ToOemBytes(text));
  float bound = 0;
  if (number < minimum_)
    bound = minimum_;
  else if (number > maximum_)
    bound = maximum_;
  else
    return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(bound));
  const std::u16string replaced(digits, digits + std::char_traits<char>::length(digits));
  ::SetWindowTextW(self, replaced.c_str());
  const auto end = static_cast<WPARAM>(replaced.size());
  ::SendMessageW(self, EM_SETSEL, end, static_cast<LPARAM>(end));
  ::SendMessageW(self, EM_SCROLLCARET, 0, 0);
}

void CReader_RangeEdit::OnEditChange() {
  if (repaint_on_change_ && m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
  if (!has_had_focus_) Report(CBN_EDITCHANGE);
}

void CReader_RangeEdit::OnSetFocus(FwWnd* old) {
  has_had_focus_ = 1;
  KitComboEdit::OnSetFocus(old);
}

void CReader_RangeEdit::OnKillFocus(FwWnd* next) { KitComboEdit::OnKillFocus(next); }

void CReader_RangeEdit::OnRButtonDown(UINT, POINT) {}
