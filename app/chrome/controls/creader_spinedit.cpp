#include "app/chrome/controls/creader_spinedit.h"

#include <cstring>
#include <string>

#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace spinedit {

constexpr int kLineBuffer = 260;
// Past this the digits no longer matter: the number is outside every
// 32-bit range.
constexpr int64_t kHuge = int64_t(1) << 40;

std::u16string Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace spinedit

int CReader_SpinEdit::OnCreate(CREATESTRUCTW* cs) { return FwEdit::OnCreate(cs) == -1 ? -1 : 0; }

void CReader_SpinEdit::SetRange(int32_t minimum, int32_t maximum, int32_t value,
                                uint32_t notify_message) {
  if (value < minimum || value > maximum) value = minimum;
  minimum_ = minimum;
  maximum_ = maximum;
  notify_ = notify_message;
  SetValue(value);
}

void CReader_SpinEdit::SetValue(int32_t value) {
  updating_ = 1;
  value_ = value;
  if (m_hWnd) {
    const std::u16string number = spinedit::Decimal(value);
    const std::u16string text = number + u"\r\n\r\n";
    ::SetWindowTextW(m_hWnd, text.c_str());
    const int length = static_cast<int>(::SendMessageW(m_hWnd, EM_LINELENGTH, 0, 0));
    if (length > 0) {
      // Replacing the number through the selection scrolls the first line
      // back into view and leaves the caret right after the number.
      ::SendMessageW(m_hWnd, EM_SETSEL, 0, length);
      ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
      ::SendMessageW(m_hWnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(number.c_str()));
    }
  }
  updating_ = 0;
}

BOOL CReader_SpinEdit::GetLineValue(int line, int64_t* value) const {
  if (!m_hWnd || !value) return FALSE;
  char16_t buffer[spinedit::kLineBuffer + 1] = {};
  WORD size = spinedit::kLineBuffer;
  static_assert(sizeof(size) <= sizeof(buffer));
  std::memcpy(buffer, &size, sizeof(size));
  const int copied = static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINE, static_cast<WPARAM>(line),
                                                     reinterpret_cast<LPARAM>(buffer)));
  if (copied <= 0) return FALSE;
  const int count = copied < spinedit::kLineBuffer ? copied : spinedit::kLineBuffer;
  int i = 0;
  while (i < count && spinedit::IsBlank(buffer[i])) ++i;
  bool negative = false;
  if (i < count && (buffer[i] == u'+' || buffer[i] == u'-')) negative = buffer[i++] == u'-';
  int64_t number = 0;
  for (; i < count && buffer[i] >= u'0' && buffer[i] <= u'9'; ++i) {
    if (number < spinedit::kHuge) number = number * 10 + (buffer[i] - u'0');
  }
  *value = negative ? -number : number;
  return TRUE;
}

void CReader_SpinEdit::Step(UINT code) {
  if (code == SB_LINEUP) {
    if (value_ < maximum_) SetValue(value_ + 1);
  } else if (code == SB_LINEDOWN) {
    if (value_ > minimum_) SetValue(value_ - 1);
  }
}

LRESULT CReader_SpinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The edit must never scroll its lines: the arrows step the value and the
  // wheel does nothing.
  if (message == WM_VSCROLL) {
    Step(LOWORD(wParam));
    return 0;
  }
  if (message == WM_MOUSEWHEEL) return 1;
  return FwEdit::WindowProc(message, wParam, lParam);
}

BOOL CReader_SpinEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    OnTextChanged();
    return FALSE;
  }
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

void CReader_SpinEdit::OnTextChanged() {
  if (notify_) {
    const HWND parent = ::GetParent(m_hWnd);
    if (parent) {
      ::SendMessageW(parent, notify_, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), EN_CHANGE),
                     reinterpret_cast<LPARAM>(m_hWnd));
    }
  }
  if (updating_) return;
  const int first = static_cast<int>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  int64_t number = 0;
  if (!GetLineValue(first, &number)) return;  // empty while the user types
  if (number >= minimum_ && number <= maximum_) value_ = static_cast<int32_t>(number);
  SetValue(value_);
}

BOOL CReader_SpinEdit::PreTranslateMessage(MSG* msg) {
  if (msg && msg->hwnd == m_hWnd && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
    switch (msg->wParam) {
      case VK_PRIOR:
      case VK_NEXT:
      case VK_END:
      case VK_HOME:
      case VK_UP:
      case VK_DOWN:
        return TRUE;
      case VK_RIGHT: {
        POINT caret{};
        ::GetCaretPos(&caret);
        const int at =
            LOWORD(::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
        const int length = static_cast<int>(::SendMessageW(m_hWnd, EM_LINELENGTH, 0, 0));
        if (at >= length) return TRUE;
        break;
      }
      default:
        break;
    }
  }
  return FwEdit::PreTranslateMessage(msg);
}
