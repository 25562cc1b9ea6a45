#include "dialogs/creader_numberedit.h"

#include <cstdio>
#include <string>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/reader_editmenu.h"
#include "platform/win/win.h"

namespace number_edit_detail {

constexpr int32_t kFrench = 49014;
constexpr int32_t kGerman = 49016;

std::u16string Units(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

CKL_WideString Wide(const std::u16string& text) {
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

// A decimal number up to the first character that does not fit, with
// `separator` as the decimal point; 0 when nothing fits.
double ReadReal(const std::u16string& text, char16_t separator) {
  std::string number;
  size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    number.push_back(static_cast<char>(text[i++]));
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      number.push_back(static_cast<char>(c));
      digits = true;
    } else if (c == separator && !point) {
      number.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  std::sscanf(number.c_str(), "%lf", &value);
  return value;
}

// A decimal integer up to the first non-digit, held within 32 bits.
int64_t ReadInteger(const std::u16string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > (int64_t{1} << 32)) value = int64_t{1} << 32;
  }
  return negative ? -value : value;
}

std::u16string FromAscii(const char* text, char16_t separator) {
  std::u16string out;
  for (const char* p = text; *p; ++p)
    out.push_back(*p == '.' ? separator : static_cast<char16_t>(*p));
  return out;
}

}  // namespace number_edit_detail

const FwRuntimeClass CReader_NumberEdit::kClass =
    FwRuntimeClassOf<CReader_NumberEdit, FwEdit>("CReader_NumberEdit");

void CReader_NumberEdit::SetMinimum(double value) {
  if (realMode)
    realMin = value;
  else
    intMin = static_cast<int32_t>(value);
}

void CReader_NumberEdit::SetMaximum(double value) {
  if (realMode)
    realMax = value;
  else
    intMax = static_cast<int32_t>(value);
}

bool CReader_NumberEdit::BoundsInForce() const {
  return realMode ? realMax >= realMin : intMax >= intMin;
}

char16_t CReader_NumberEdit::GetDecimalSeparator() const {
  if (separator_override_) return separator_override_;
  if (!app) return u'.';
  int32_t active = 0, id = 0;
  app->GetUILanguage(&active, &id);
  return active && (id == number_edit_detail::kFrench || id == number_edit_detail::kGerman) ? u','
                                                                                            : u'.';
}

bool CReader_NumberEdit::IsNumericText(const CKL_WideString& text) const {
  const char16_t separator = GetDecimalSeparator();
  bool seen_separator = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == separator && realMode && allow_separator_ && !seen_separator) {
      seen_separator = true;
      continue;
    }
    if (c == u'-' && allowNegative && i == 0) continue;
    return false;
  }
  return true;
}

bool CReader_NumberEdit::IsValidText(const CKL_WideString& text) { return IsNumericText(text); }

bool CReader_NumberEdit::AcceptsChar(char16_t ch, const char16_t* text, int caret) {
  std::u16string candidate = text ? text : u"";
  if (caret < 0 || static_cast<size_t>(caret) > candidate.size())
    caret = static_cast<int>(candidate.size());
  candidate.insert(static_cast<size_t>(caret), 1, ch);
  return IsValidText(number_edit_detail::Wide(candidate));
}

double CReader_NumberEdit::GetRealValue() const {
  return number_edit_detail::ReadReal(number_edit_detail::Units(Reader_GetEditWindowText(m_hWnd)),
                                      GetDecimalSeparator());
}

int32_t CReader_NumberEdit::GetIntValue() const {
  const int64_t value =
      number_edit_detail::ReadInteger(number_edit_detail::Units(Reader_GetEditWindowText(m_hWnd)));
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void CReader_NumberEdit::SetValue(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
  ::SetWindowTextW(m_hWnd, number_edit_detail::FromAscii(buffer, u'.').c_str());
}

void CReader_NumberEdit::SetTextCaretAtEnd(const CKL_WideString& text) {
  ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(text));
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(text.GetLength()), text.GetLength());
  ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CReader_NumberEdit::ApplyChar(char16_t ch, bool apply) {
  using number_edit_detail::Units;
  DWORD start = 0, end = 0;
  std::u16string text = Units(Reader_GetEditWindowText(m_hWnd));
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  const bool percent = suffix == '%';
  // The caret and selection stay off a trailing "%".
  if (percent && !text.empty() && text.back() == u'%') {
    const DWORD length = static_cast<DWORD>(text.size());
    if (start == length) --start;
    if (end == length) --end;
    ::SendMessageW(m_hWnd, EM_SETSEL, start, static_cast<LPARAM>(end));
  }

  if (ch != 8) {
    // The selection goes first, and stays gone when the character is
    // refused.
    if (start != end) ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
    std::u16string candidate = Units(Reader_GetEditWindowText(m_hWnd));
    if (suffix && !candidate.empty() &&
        candidate.back() == static_cast<char16_t>(static_cast<unsigned char>(suffix)))
      candidate.pop_back();
    size_t at = start < end ? start : end;
    if (at > candidate.size()) at = candidate.size();
    candidate.insert(at, 1, ch);
    size_t caret = at + 1;
    while (candidate.size() >= 2 && candidate[0] == u'0' && candidate[1] >= u'0' &&
           candidate[1] <= u'9') {
      candidate.erase(0, 1);
      if (caret > 0) --caret;
      apply = true;
    }
    if (!IsValidText(number_edit_detail::Wide(candidate))) return;

    if (BoundsInForce()) {
      const char16_t separator = GetDecimalSeparator();
      char buffer[64] = {};
      if (realMode) {
        // The candidate is read, and the bound written, with the separator
        // the user types, so "4,9" under a decimal comma is 4.9.
        if (number_edit_detail::ReadReal(candidate, separator) > realMax)
          std::snprintf(buffer, sizeof buffer, "%0.2f", realMax);
      } else {
        const int64_t value = number_edit_detail::ReadInteger(candidate);
        if (value < intMin)
          std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(intMin));
        else if (value > intMax)
          std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(intMax));
      }
      if (buffer[0]) {
        SetTextCaretAtEnd(
            number_edit_detail::Wide(number_edit_detail::FromAscii(buffer, separator)));
        return;
      }
    }

    if (apply) {
      ::SetWindowTextW(m_hWnd, candidate.c_str());
      ::SendMessageW(m_hWnd, EM_SETSEL, caret, static_cast<LPARAM>(caret));
      if (percent && (candidate.empty() || candidate.back() != u'%')) {
        candidate.push_back(u'%');
        ::SetWindowTextW(m_hWnd, candidate.c_str());
        ::SendMessageW(m_hWnd, EM_SETSEL, caret, static_cast<LPARAM>(caret));
      }
      return;
    }
  }

  FwEdit::WindowProc(WM_CHAR, ch, 0);
  if (!percent) return;
  // A percentage stops at 100 unless the owner's bounds decide the range
  // (a magnification of up to 6400 %).
  if (!BoundsInForce() && GetRealValue() > 100) {
    ::SetWindowTextW(m_hWnd, u"100%");
    ::SendMessageW(m_hWnd, EM_SETSEL, 3, 3);
    return;
  }
  std::u16string now = Units(Reader_GetEditWindowText(m_hWnd));
  if (now.empty() || now.back() != u'%') {
    DWORD sel_start = 0, sel_end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&sel_start),
                   reinterpret_cast<LPARAM>(&sel_end));
    now.push_back(u'%');
    ::SetWindowTextW(m_hWnd, now.c_str());
    ::SendMessageW(m_hWnd, EM_SETSEL, sel_start, static_cast<LPARAM>(sel_end));
  }
}

void CReader_NumberEdit::Paste() {
  CReader_SystemHandle* handle = app ? Reader_GetSystemHandle(app) : nullptr;
  if (!handle) return;
  const CKL_WideString text = handle->GetClipboardText(m_hWnd);
  for (int i = 0; i < text.GetLength(); ++i) {
    ApplyChar(text[i], true);
    const int length = ::GetWindowTextLengthW(m_hWnd);
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(length), length);
    ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
}

void CReader_NumberEdit::CopySelection() {
  const CKL_WideString selected = Reader_GetEditSelection(m_hWnd);
  if (selected.IsEmpty() || !app) return;
  if (CReader_SystemHandle* handle = Reader_GetSystemHandle(app))
    handle->SetClipboardText(m_hWnd, selected);
}

void CReader_NumberEdit::AppendSuffixOnLeaving() {
  if (!suffix) return;
  CKL_WideString text = Reader_GetEditWindowText(m_hWnd);
  if (text.IsEmpty() || !IsNumericText(text)) return;
  const char16_t units[2] = {static_cast<char16_t>(static_cast<unsigned char>(suffix)), 0};
  text += units;
  ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(text));
}

void CReader_NumberEdit::ShowContextMenu(LPARAM screen_point) {
  const bool read_only = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ES_READONLY) != 0;
  const bool selected = !Reader_GetEditSelection(m_hWnd).IsEmpty();
  const Reader_EditMenuItem items[] = {
      {"Copy", kReaderEditCopy, selected},
      {"Cut", kReaderEditCut, selected && !read_only},
      {"Delete", kReaderEditDelete, selected && !read_only},
      {"Paste", kReaderEditPaste, !read_only && Reader_ClipboardHasText()},
  };
  switch (Reader_TrackEditMenu(m_hWnd, app, screen_point, items, 4)) {
    case kReaderEditCopy:
      CopySelection();
      break;
    case kReaderEditCut:
      CopySelection();
      ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
      break;
    case kReaderEditDelete:
      ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
      break;
    case kReaderEditPaste:
      Paste();
      break;
    case kReaderEditUndo:
      ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
      break;
    default:
      break;
  }
}

LRESULT CReader_NumberEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      const char16_t ch = static_cast<char16_t>(wParam);
      if (ch < 0x20 && ch != 8 && Reader_IsControlDown()) {
        if (ch == 1) {
          ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
          ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
        } else if (ch == 3) {
          CopySelection();
        } else if (ch == 22) {
          Paste();
        } else if (ch == 24) {
          CopySelection();
          ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
        } else if (ch == 26) {
          ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
        }
        return 0;
      }
      ApplyChar(ch, false);
      return 0;
    }
    case WM_KILLFOCUS:
      AppendSuffixOnLeaving();
      break;
    case WM_CONTEXTMENU:
      ShowContextMenu(lParam);
      return 0;
    default:
      break;
  }
  return FwEdit::WindowProc(message, wParam, lParam);
}
