#include "app/dialogs/creader_numberedit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/ckl_widestring.h"
#include "platform/win/win.h"

namespace number_edit_detail {

constexpr FwCmdEntry kNumberEditCommands[] = {
    FwOnReflectControlEx<&CReader_NumberEdit::OnTextChanged>(EN_CHANGE),
};

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

CKL_WideString WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(window, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(length));
  return CKL_WideString(buffer.c_str());
}

}  // namespace number_edit_detail

const FwRuntimeClass CReader_NumberEdit::kClass =
    FwRuntimeClassOf<CReader_NumberEdit, FwEdit>("CReader_NumberEdit");
const FwCmdMap CReader_NumberEdit::kCommandMap{&FwEdit::kCommandMap,
                                               number_edit_detail::kNumberEditCommands};

int32_t CReader_NumberEdit::GetInteger() const {
  if (!m_hWnd) return 0;
  return std::atoi(number_edit_detail::Narrow(number_edit_detail::WindowText(m_hWnd)).c_str());
}

bool CReader_NumberEdit::AcceptsChar(char16_t ch, const char16_t* text, int caret) const {
  if (ch >= u'0' && ch <= u'9') return true;
  const std::u16string current = text ? text : u"";
  if (ch == u'-') return allow_sign_ && caret == 0 && current.find(u'-') == std::u16string::npos;
  if (ch == separator_ && !integer_ && allow_separator_)
    return current.find(separator_) == std::u16string::npos;
  return false;
}

BOOL CReader_NumberEdit::OnTextChanged() {
  if (adjusting_ || !m_hWnd) return FALSE;
  CKL_WideString text = number_edit_detail::WindowText(m_hWnd);
  std::string narrow = number_edit_detail::Narrow(text);
  if (separator_ != u'.')
    for (char& c : narrow)
      if (c == static_cast<char>(separator_)) c = '.';
  char* end = nullptr;
  const double value = std::strtod(narrow.c_str(), &end);
  if (end == narrow.c_str()) return FALSE;
  double bound = value;
  if (has_maximum_ && value > maximum_) bound = maximum_;
  if (has_minimum_ && value < minimum_) bound = minimum_;
  if (bound == value) return FALSE;
  char buffer[64];
  if (integer_)
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(bound));
  else
    std::snprintf(buffer, sizeof buffer, "%g", bound);
  std::u16string replaced;
  for (const char* p = buffer; *p; ++p)
    replaced.push_back(*p == '.' ? separator_ : static_cast<char16_t>(*p));
  adjusting_ = true;
  ::SetWindowTextW(m_hWnd, replaced.c_str());
  ::SendMessageW(m_hWnd, EM_SETSEL, replaced.size(), replaced.size());
  adjusting_ = false;
  return FALSE;
}

void CReader_NumberEdit::AppendSuffix() {
  if (!suffix_ || !m_hWnd) return;
  CKL_WideString text = number_edit_detail::WindowText(m_hWnd);
  const int length = text.GetLength();
  if (length == 0 || text[length - 1] == suffix_) return;
  for (int i = 0; i < length; ++i) {
    const char16_t c = text[i];
    const bool ok = (c >= u'0' && c <= u'9') || (c == u'-' && i == 0) || c == separator_;
    if (!ok) return;
  }
  const char16_t suffix[2] = {suffix_, 0};
  text += suffix;
  adjusting_ = true;
  ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(text));
  adjusting_ = false;
}

LRESULT CReader_NumberEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    const char16_t ch = static_cast<char16_t>(wParam);
    if (ch >= 0x20) {
      CKL_WideString text = number_edit_detail::WindowText(m_hWnd);
      DWORD start = 0;
      ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      if (!AcceptsChar(ch, static_cast<const char16_t*>(text), static_cast<int>(start))) return 0;
    }
  } else if (message == WM_KILLFOCUS) {
    AppendSuffix();
  }
  const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
  // Every way the text changes, whatever the parent does with the edit's
  // notifications.
  if (message == WM_CHAR || message == WM_PASTE || message == WM_SETTEXT) OnTextChanged();
  return result;
}
