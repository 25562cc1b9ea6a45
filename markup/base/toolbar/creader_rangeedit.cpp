#include "markup/base/toolbar/creader_rangeedit.h"

#include <cstdlib>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace rangeedit_detail {

constexpr uint32_t kDecimalRangeMessage = 26076;
constexpr uint32_t kWholeRangeMessage = 26075;
constexpr int32_t kMaxText = 260;

bool IsCommaLanguage(CReader_App* app) {
  if (!app) return false;
  int32_t active = 0, id = 0;
  app->GetUILanguage(&active, &id);
  return active && (id == 49014 || id == 49016);
}

CKL_WideString WindowText(HWND window) {
  char16_t buffer[kMaxText + 1] = {};
  const int length = GetWindowTextW(window, buffer, kMaxText + 1);
  return CKL_WideString(buffer, length < 0 ? 0 : length);
}

// The leading decimal number of a text of digits and full stops.
float ParseNumber(CKL_WideString text) {
  if (text.IsEmpty()) return 0.0f;
  if (text[0] == u',' || text[0] == u'.') text = CKL_WideString(u"0") + text;
  text.Replace(u",", u".");
  std::string ascii;
  for (int i = 0; i < text.GetLength(); ++i)
    ascii.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : ' ');
  return static_cast<float>(std::strtod(ascii.c_str(), nullptr));
}

}  // namespace rangeedit_detail

using namespace rangeedit_detail;

namespace markup {

char16_t CReader_RangeEdit::Separator() const { return IsCommaLanguage(app_) ? u',' : u'.'; }

CKL_WideString CReader_RangeEdit::Formatted(float value) const {
  CKL_WideString text;
  if (decimal_)
    text.Format(u"%.2f", static_cast<double>(value));
  else
    text.Format(u"%d", static_cast<int>(value));
  if (app_) app_->LocalizeDecimalSeparator(text, 0);
  return text;
}

float CReader_RangeEdit::Validate(float value, int32_t show_message) {
  if (maximum_ == minimum_ || (minimum_ <= value && value <= maximum_)) return value;
  if (show_message && app_) {
    CKL_WideString text;
    if (decimal_) {
      const CKL_WideString format = Reader_LoadToolbarString(app_, kDecimalRangeMessage);
      text.Format(static_cast<const char16_t*>(format), static_cast<double>(minimum_),
                  static_cast<double>(maximum_));
      // The text's own comma (after its first words) and its full stop at
      // the end stay; the numbers between take the language's separator.
      const int comma = text.Find(u',');
      const int length = text.GetLength();
      if (comma >= 0 && length - 1 > comma + 1) {
        CKL_WideString middle = text.Mid(comma + 1, length - 1 - (comma + 1));
        app_->LocalizeDecimalSeparator(middle, 0);
        text = text.Left(comma + 1) + middle + text.Mid(length - 1);
      }
    } else {
      const CKL_WideString format = Reader_LoadToolbarString(app_, kWholeRangeMessage);
      text.Format(static_cast<const char16_t*>(format), static_cast<int>(minimum_),
                  static_cast<int>(maximum_));
    }
    if (CReader_UIManager* ui = app_->GetUIManager())
      ui->MessageBox(text, MB_ICONEXCLAMATION, CKL_WideString(), nullptr, 0, m_hWnd);
  }
  if (value > maximum_) value = maximum_;
  if (value < minimum_) value = minimum_;
  if (m_hWnd) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(Formatted(value)));
  return value;
}

void CReader_RangeEdit::SetValue(float value) {
  value_ = Validate(value, 0);
  if (m_hWnd) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(Formatted(value_)));
}

BOOL CReader_RangeEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    OnTextChanged();
    return TRUE;
  }
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

void CReader_RangeEdit::OnTextChanged() {
  if (!m_hWnd) return;
  const CKL_WideString text = WindowText(m_hWnd);
  const char16_t separator = Separator();
  std::u16string kept;
  bool separator_seen = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      kept.push_back(c);
    } else if (c == separator && decimal_ && !separator_seen) {
      kept.push_back(c);
      separator_seen = true;
    }
  }
  const CKL_WideString filtered(kept.c_str());
  if (filtered != text) {
    ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(filtered));
    // The caret goes to the end, where typing continues.
    SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(kept.size()),
                 static_cast<LPARAM>(kept.size()));
  }
  const float value = Validate(ParseNumber(filtered), show_message_);
  if (value != value_) {
    value_ = value;
    if (HWND parent = ::GetParent(m_hWnd)) SendMessageW(parent, kRangeEditChanged, 0, 0);
  }
}

}  // namespace markup
