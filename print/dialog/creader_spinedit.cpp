#include "print/dialog/creader_spinedit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/objects/ui/creader_printsource.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"

namespace creader_spinedit {

CKL_WideString Widen(const char* text) {
  CKL_WideString wide;
  for (; *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}

bool IsDigitKey(WPARAM key) {
  return (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
}

}  // namespace creader_spinedit

namespace print {

CReader_SpinEdit::CReader_SpinEdit() = default;
CReader_SpinEdit::~CReader_SpinEdit() = default;

const char* CReader_SpinEdit::UnitFormat(int32_t unit) {
  switch (unit) {
    case 0:
      return "%.1lf";
    case 1:
      return "%.3lf";
    default:
      return "%.2lf";
  }
}

double CReader_SpinEdit::UnitStep(int32_t unit) {
  switch (unit) {
    case 0:
      return 0.1;
    case 1:
      return 0.001;
    default:
      return 0.01;
  }
}

void CReader_SpinEdit::SetIntRange(int32_t min, int32_t max, int32_t value, UINT notify_message) {
  real_mode_ = false;
  int_min_ = min;
  int_max_ = max;
  notify_message_ = notify_message;
  SetIntValue(value < min || value > max ? min : value);
}

void CReader_SpinEdit::SetPercentRange(double min, double max, double value, UINT notify_message) {
  real_mode_ = true;
  unit_kind_ = -1;
  real_min_ = min;
  real_max_ = max;
  notify_message_ = notify_message;
  SetPercentValue(value < min || value > max ? min : value);
}

void CReader_SpinEdit::SetUnitRange(double min, double max, double value, int32_t unit_kind,
                                    UINT notify_message) {
  real_mode_ = true;
  unit_kind_ = unit_kind;
  real_min_ = min;
  real_max_ = max;
  notify_message_ = notify_message;
  SetUnitValue(value < min || value > max ? min : value);
}

void CReader_SpinEdit::SetIntLimits(int32_t min, int32_t max) {
  int_min_ = min;
  int_max_ = max;
}

void CReader_SpinEdit::SetRealLimits(double min, double max) {
  real_min_ = min;
  real_max_ = max;
}

void CReader_SpinEdit::SetUnitStep(double step) {
  real_step_ = unit_kind_ >= 0 && unit_kind_ <= 3 ? UnitStep(unit_kind_) : step;
}

void CReader_SpinEdit::SetIntValue(int32_t value) {
  int_value_ = value;
  ShowValue();
}

void CReader_SpinEdit::SetPercentValue(double value) {
  real_value_ = value;
  ShowValue();
}

void CReader_SpinEdit::SetUnitValue(double value) {
  if (value < real_min_) value = real_min_;
  if (value > real_max_) value = real_max_;
  real_value_ = value;
  ShowValue();
}

CKL_WideString CReader_SpinEdit::FormatValue() const {
  char text[512];
  if (!real_mode_) {
    std::snprintf(text, sizeof(text), "%ld", static_cast<long>(int_value_));
    return creader_spinedit::Widen(text);
  }
  if (unit_kind_ < 0) {
    std::snprintf(text, sizeof(text), "%.1lf", real_value_);
    CKL_WideString wide = creader_spinedit::Widen(text);
    wide += u"%";
    return wide;
  }
  std::snprintf(text, sizeof(text), UnitFormat(unit_kind_), real_value_);
  CKL_WideString wide = creader_spinedit::Widen(text);
  CKL_WideString name;
  Reader_PrintGetUnitName(name, Reader_PrintGetUnit());
  wide += u" ";
  wide += name;
  return wide;
}

void CReader_SpinEdit::ShowValue() {
  if (!GetSafeHwnd()) return;
  updating_ = true;
  const CKL_WideString text = FormatValue();
  int start = 0, end = 0;
  GetSel(start, end);
  CKL_WideString whole = text;
  whole += u"\r\n\r\n";
  SetWindowTextW(whole);
  CKL_WideString display = text;
  Reader_PrintLocalizeNumber(display, 0);
  ReplaceLine(0, display);
  if (real_mode_) SetSel(start, start);
  updating_ = false;
}

void CReader_SpinEdit::ReplaceLine(int line, const CKL_WideString& text) {
  const int first = LineIndex(line);
  if (first < 0) return;
  SetSel(first, first + LineLength(first));
  ReplaceSel(text);
}

void CReader_SpinEdit::ShowInt(int line, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%d", value);
  ReplaceLine(line, creader_spinedit::Widen(text));
}

void CReader_SpinEdit::ShowReal(int line, double value) {
  char text[512];
  std::snprintf(text, sizeof(text), "%lf", value);
  ReplaceLine(line, creader_spinedit::Widen(text));
}

int CReader_SpinEdit::CaretLine() { return LineFromChar(-1); }

CKL_WideString CReader_SpinEdit::FirstLine() {
  CKL_WideString line = GetLine(0);
  if (line.GetLength() > 260) line = line.Left(260);
  return line;
}

double CReader_SpinEdit::ReadLeadingNumber() {
  CKL_WideString text;
  const int length = GetWindowTextLengthW(GetSafeHwnd());
  if (length > 0) {
    GetWindowTextW(GetSafeHwnd(), text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
  }
  if (localize_digits_) Reader_PrintLocalizeNumber(text, 1);
  std::string narrow;
  for (int i = 0; i < text.GetLength() && text[i] < 0x80; ++i) narrow += static_cast<char>(text[i]);
  return std::strtod(narrow.c_str(), nullptr);
}

bool CReader_SpinEdit::GetInt(int32_t* out) {
  const CKL_WideString line = FirstLine();
  if (line.IsEmpty()) return false;
  std::string narrow;
  for (int i = 0; i < line.GetLength() && line[i] < 0x80; ++i) narrow += static_cast<char>(line[i]);
  *out = static_cast<int32_t>(std::strtol(narrow.c_str(), nullptr, 10));
  return true;
}

bool CReader_SpinEdit::GetPercent(double* out) {
  *out = ReadLeadingNumber();
  return true;
}

bool CReader_SpinEdit::GetUnitValue(double* out) {
  *out = ReadLeadingNumber();
  return true;
}

void CReader_SpinEdit::Step(bool up) {
  if (real_mode_) {
    if (up && real_value_ < real_max_) {
      real_value_ += real_step_;
    } else if (!up && real_value_ > real_min_) {
      real_value_ -= real_step_;
    } else {
      return;
    }
  } else {
    if (up && int_value_ < int_max_) {
      int_value_ += int_step_;
    } else if (!up && int_value_ > int_min_) {
      int_value_ -= int_step_;
    } else {
      return;
    }
  }
  ShowValue();
}

void CReader_SpinEdit::Commit() {
  CKL_WideString line = FirstLine();
  if (localize_digits_) Reader_PrintLocalizeNumber(line, 1);
  std::string narrow;
  for (int i = 0; i < line.GetLength() && line[i] < 0x80; ++i) narrow += static_cast<char>(line[i]);
  if (narrow.empty()) return;
  if (!real_mode_) {
    const long n = std::strtol(narrow.c_str(), nullptr, 10);
    if (n >= int_min_ && n <= int_max_) SetIntValue(static_cast<int32_t>(n));
    return;
  }
  const double x = std::strtod(narrow.c_str(), nullptr);
  if (x >= real_min_ && x <= real_max_) {
    real_value_ = x;
    ShowValue();
  }
}

LRESULT CReader_SpinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      if (LOWORD(wParam) == SB_LINEUP) Step(true);
      if (LOWORD(wParam) == SB_LINEDOWN) Step(false);
      return 0;
    case WM_MOUSEWHEEL: {
      const short delta = static_cast<short>(HIWORD(wParam));
      if (delta > 0) Step(true);
      if (delta < 0) Step(false);
      return 1;
    }
    case WM_KILLFOCUS:
      Commit();
      break;
    case WM_TIMER:
      if (wParam == kCommitTimer) {
        KillTimer(kCommitTimer);
        Commit();
        return 0;
      }
      break;
    case WM_CHAR: {
      if (wParam == '.') {
        const int length = GetWindowTextLengthW(GetSafeHwnd());
        CKL_WideString text;
        if (length > 0) {
          GetWindowTextW(GetSafeHwnd(), text.GetBuffer(length + 1), length + 1);
          text.ReleaseBuffer();
        }
        if (text.Find(u'.') >= 0) return 0;
        break;
      }
      if (wParam == VK_BACK || (wParam >= '0' && wParam <= '9')) break;
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam == VK_BACK || wParam == VK_DELETE || creader_spinedit::IsDigitKey(wParam)) {
        SetTimer(kCommitTimer, 1000);
        break;
      }
      if (wParam == VK_RETURN || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_END ||
          wParam == VK_HOME || wParam == VK_UP || wParam == VK_DOWN) {
        return 0;
      }
      if (wParam == VK_RIGHT) {
        int start = 0, end = 0;
        GetSel(start, end);
        if (end >= LineLength(0)) return 0;
      }
      break;
    default:
      break;
  }
  return FwEdit::WindowProc(message, wParam, lParam);
}

BOOL CReader_SpinEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && notify_message_) {
    FwWnd* parent = GetParent();
    if (parent) {
      const WPARAM id = (static_cast<WPARAM>(GetDlgCtrlID()) & 0xFFFF) | 0x3000000;
      ::SendMessageW(parent->GetSafeHwnd(), notify_message_, id,
                     reinterpret_cast<LPARAM>(GetSafeHwnd()));
    }
  }
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

}  // namespace print
