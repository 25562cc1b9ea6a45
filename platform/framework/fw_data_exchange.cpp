#include "platform/framework/fw_data_exchange.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/utf8_text.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits after an optional sign; false on anything else or when the
// magnitude passes limit.
bool ParseMagnitude(std::u16string_view digits, uint64_t limit, uint64_t* magnitude) {
  if (digits.empty()) return false;
  uint64_t m = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    const uint64_t d = static_cast<uint64_t>(c - u'0');
    if (m > (limit - d) / 10) return false;
    m = m * 10 + d;
  }
  *magnitude = m;
  return true;
}

std::u16string Decimal(int64_t value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, r.ptr);
}

std::u16string DecimalUnsigned(uint64_t value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::u16string(buffer, r.ptr);
}

void SetText(HWND hwnd, std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW(hwnd, copy.c_str());
}

// Integers of the type's range through the common parser.
template <class T>
void ExchangeSigned(FwDataExchange* dx, int id, T& value, int64_t min_value, int64_t max_value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    SetText(control, Decimal(static_cast<int64_t>(value)));
    return;
  }
  int64_t parsed = 0;
  if (!FwParseIntegerText(static_cast<const char16_t*>(FwGetWindowText(control)), min_value,
                          max_value, &parsed)) {
    dx->FailWith(FW_IDP_PARSE_INT);
    return;
  }
  value = static_cast<T>(parsed);
}

void ExchangeReal(FwDataExchange* dx, int id, double* value, int precision, double limit) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    SetText(control, FwFormatRealText(*value, precision));
    return;
  }
  double parsed = 0;
  if (!FwParseRealText(static_cast<const char16_t*>(FwGetWindowText(control)), &parsed) ||
      std::fabs(parsed) > limit) {
    dx->FailWith(FW_IDP_PARSE_REAL);
    return;
  }
  *value = parsed;
}

bool IsRadioButton(HWND hwnd) {
  return (SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

bool HasEditField(HWND combo) {
  const DWORD kind = static_cast<DWORD>(GetWindowLongPtrW(combo, GWL_STYLE)) & 0x3;
  return kind != CBS_DROPDOWNLIST;
}

}  // namespace

// ---------------------------------------------------------------------------
// Conversions.

bool FwParseIntegerText(std::u16string_view text, int64_t min_value, int64_t max_value,
                        int64_t* value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  const uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                                  : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t magnitude = 0;
  if (!ParseMagnitude(text, limit, &magnitude)) return false;
  const int64_t v =
      negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (v < min_value || v > max_value) return false;
  *value = v;
  return true;
}

bool FwParseUnsignedText(std::u16string_view text, uint64_t max_value, uint64_t* value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == u'+') text.remove_prefix(1);
  uint64_t magnitude = 0;
  if (!ParseMagnitude(text, max_value, &magnitude)) return false;
  *value = magnitude;
  return true;
}

bool FwParseRealText(std::u16string_view text, double* value) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  // strtod would skip other white space and stop at a null unit: both
  // would let text that is not a number through.
  const std::string utf8 = plat::Utf16ToUtf8(text);
  if (utf8.empty() || utf8.find('\0') != std::string::npos ||
      isspace(static_cast<unsigned char>(utf8[0]))) {
    return false;
  }
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char* end = nullptr;
  const double v = strtod_l(utf8.c_str(), &end, c_locale);
  // Overflow gives an infinity and is refused; a value too small for a
  // double reads as the nearest one, which is still the number typed.
  if (end != utf8.c_str() + utf8.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

std::u16string FwFormatRealText(double value, int precision) {
  char buffer[64];
  auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  if (r.ec != std::errc()) return std::u16string();
  std::u16string text(buffer, r.ptr);
  // Rounding to the precision can carry a value near the largest double
  // past it (-DBL_MAX at 15 digits reads as an overflow); such a value is
  // written in the shortest form that reads back as itself.
  double back = 0;
  if (std::isfinite(value) && !FwParseRealText(text, &back)) {
    r = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (r.ec != std::errc()) return std::u16string();
    text.assign(buffer, r.ptr);
  }
  return text;
}

// ---------------------------------------------------------------------------
// The pass.

FwDataExchange::FwDataExchange(FwWnd* dialog, BOOL save_and_validate)
    : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

HWND FwDataExchange::PrepareCtrl(int id) {
  if (failed_ || !m_pDlgWnd || !m_pDlgWnd->m_hWnd) return nullptr;
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (!control) {
    // A DoDataExchange naming a control the template lacks is the
    // program's error; the pass ends rather than exchanging half.
    failed_ = true;
    return nullptr;
  }
  m_hWndLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND FwDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  if (control) m_bEditLastControl = TRUE;
  return control;
}

void FwDataExchange::Fail() {
  failed_ = true;
  if (!m_bSaveAndValidate || !m_hWndLastControl || !IsWindow(m_hWndLastControl)) return;
  SetFocus(m_hWndLastControl);
  if (m_bEditLastControl) SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
}

void FwDataExchange::FailWith(UINT string_id, const std::u16string& arg1,
                              const std::u16string& arg2) {
  if (failed_) return;
  std::u16string text(static_cast<const char16_t*>(FwLoadString(string_id)));
  for (size_t at = 0; (at = text.find(u'%', at)) != std::u16string::npos;) {
    if (at + 1 < text.size() && (text[at + 1] == u'1' || text[at + 1] == u'2')) {
      const std::u16string& arg = text[at + 1] == u'1' ? arg1 : arg2;
      text.replace(at, 2, arg);
      at += arg.size();
    } else {
      ++at;
    }
  }
  HWND owner = m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr;
  MessageBoxW(owner, text.c_str(), FwGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  Fail();
}

BOOL FwWnd::UpdateData(BOOL save) {
  if (!m_hWnd) return FALSE;
  FwDataExchange dx(this, save);
  DoDataExchange(&dx);
  return dx.HasFailed() ? FALSE : TRUE;
}

// ---------------------------------------------------------------------------
// Exchanges.

void DDX_Text(FwDataExchange* dx, int id, CKL_WideString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = FwGetWindowText(control);
  } else {
    SetWindowTextW(control, value);
  }
}

void DDX_Text(FwDataExchange* dx, int id, int& value) {
  ExchangeSigned(dx, id, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void DDX_Text(FwDataExchange* dx, int id, long& value) {
  ExchangeSigned(dx, id, value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max());
}

void DDX_Text(FwDataExchange* dx, int id, UINT& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    SetText(control, DecimalUnsigned(value));
    return;
  }
  uint64_t parsed = 0;
  if (!FwParseUnsignedText(static_cast<const char16_t*>(FwGetWindowText(control)),
                           std::numeric_limits<UINT>::max(), &parsed)) {
    dx->FailWith(FW_IDP_PARSE_INT);
    return;
  }
  value = static_cast<UINT>(parsed);
}

void DDX_Text(FwDataExchange* dx, int id, double& value) {
  ExchangeReal(dx, id, &value, 15, std::numeric_limits<double>::max());
}

void DDX_Text(FwDataExchange* dx, int id, float& value) {
  double v = value;
  ExchangeReal(dx, id, &v, 6, std::numeric_limits<float>::max());
  if (dx->m_bSaveAndValidate && !dx->HasFailed()) value = static_cast<float>(v);
}

void DDX_Check(FwDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
  } else if (value >= 0 && value <= 2) {
    SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(FwDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND button = first; button; button = GetWindow(button, GW_HWNDNEXT)) {
    if (button != first && (GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP)) break;
    if (!IsRadioButton(button)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED && value == -1) value = index;
    } else {
      SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(FwDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
  } else {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

namespace {

void SaveComboString(HWND control, CKL_WideString& value) {
  if (HasEditField(control)) {
    value = FwGetWindowText(control);
    return;
  }
  const LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
  value.Empty();
  if (index == CB_ERR) return;
  const LRESULT length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return;
  char16_t* buffer = value.GetBuffer(static_cast<int>(length));
  const LRESULT n = SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(buffer));
  value.ReleaseBuffer(n > 0 ? static_cast<int>(n) : 0);
}

void LoadComboString(HWND control, const CKL_WideString& value, bool exact) {
  const LPARAM text = reinterpret_cast<LPARAM>(static_cast<const char16_t*>(value));
  LRESULT index;
  if (exact) {
    index = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
    if (index != CB_ERR) SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  } else {
    index = SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), text);
  }
  if (index == CB_ERR && HasEditField(control)) SetWindowTextW(control, value);
}

}  // namespace

void DDX_CBString(FwDataExchange* dx, int id, CKL_WideString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    SaveComboString(control, value);
  } else {
    LoadComboString(control, value, false);
  }
}

void DDX_CBStringExact(FwDataExchange* dx, int id, CKL_WideString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    SaveComboString(control, value);
  } else {
    LoadComboString(control, value, true);
  }
}

void DDX_LBIndex(FwDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
  } else {
    SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_LBString(FwDataExchange* dx, int id, CKL_WideString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value.Empty();
    const LRESULT index = SendMessageW(control, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    const LRESULT length = SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return;
    char16_t* buffer = value.GetBuffer(static_cast<int>(length));
    const LRESULT n = SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(buffer));
    value.ReleaseBuffer(n > 0 ? static_cast<int>(n) : 0);
    return;
  }
  const LRESULT found = SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(value)));
  if (found == LB_ERR) SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void DDX_Scroll(FwDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = GetScrollPos(control, SB_CTL);
  } else {
    SetScrollPos(control, SB_CTL, value, TRUE);
  }
}

void DDX_Slider(FwDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
  } else {
    SendMessageW(control, TBM_SETPOS, TRUE, value);
  }
}

void DDX_Control(FwDataExchange* dx, int id, FwWnd& control) {
  if (control.m_hWnd) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (!control.SubclassWindow(hwnd)) dx->Fail();
}

// ---------------------------------------------------------------------------
// Checks.

namespace {

void CheckRange(FwDataExchange* dx, int64_t value, int64_t min_value, int64_t max_value) {
  if (!dx->m_bSaveAndValidate || dx->HasFailed()) return;
  if (value < min_value || value > max_value) {
    dx->FailWith(FW_IDP_PARSE_INT_RANGE, Decimal(min_value), Decimal(max_value));
  }
}

}  // namespace

void DDV_MinMaxInt(FwDataExchange* dx, int value, int min_value, int max_value) {
  CheckRange(dx, value, min_value, max_value);
}

void DDV_MinMaxLong(FwDataExchange* dx, long value, long min_value, long max_value) {
  CheckRange(dx, value, min_value, max_value);
}

void DDV_MinMaxUInt(FwDataExchange* dx, UINT value, UINT min_value, UINT max_value) {
  CheckRange(dx, value, min_value, max_value);
}

void DDV_MinMaxDouble(FwDataExchange* dx, double value, double min_value, double max_value) {
  if (!dx->m_bSaveAndValidate || dx->HasFailed()) return;
  if (value < min_value || value > max_value) {
    dx->FailWith(FW_IDP_PARSE_REAL_RANGE, FwFormatRealText(min_value, 15),
                 FwFormatRealText(max_value, 15));
  }
}

void DDV_MaxChars(FwDataExchange* dx, const CKL_WideString& value, int max_chars) {
  if (dx->HasFailed()) return;
  if (!dx->m_bSaveAndValidate) {
    HWND control = dx->m_hWndLastControl;
    if (!control) return;
    char16_t cls[16] = {};
    GetClassNameW(control, cls, 16);
    const bool combo = std::u16string_view(cls) == u"ComboBox";
    SendMessageW(control, combo ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(max_chars), 0);
    return;
  }
  if (value.GetLength() > max_chars) {
    dx->FailWith(FW_IDP_PARSE_STRING_SIZE, Decimal(max_chars));
  }
}

CKL_WideString FwGetWindowText(HWND hwnd) {
  CKL_WideString text;
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return text;
  char16_t* buffer = text.GetBuffer(length);
  const int n = GetWindowTextW(hwnd, buffer, length + 1);
  text.ReleaseBuffer(n > 0 ? n : 0);
  return text;
}
