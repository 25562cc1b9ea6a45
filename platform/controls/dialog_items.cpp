// The dialog item helpers: texts, numbers and check states by control id.
#include <cstdint>
#include <string>

#include "platform/controls/win_dialog.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"

namespace {

HWND ItemOrFail(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item && IsWindow(dialog)) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return item;
}

}  // namespace

extern "C" {

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = ItemOrFail(dialog, id);
  return item ? SetWindowTextW(item, text ? text : u"") : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count) {
  HWND item = ItemOrFail(dialog, id);
  if (!item) {
    if (buffer && max_count > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buffer, max_count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  const std::string s = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  const std::u16string text(s.begin(), s.end());
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  char16_t text[64];
  const UINT len = GetDlgItemTextW(dialog, id, text, 64);
  // Leading and trailing blanks are allowed around the number, nothing else.
  UINT i = 0;
  while (i < len && text[i] == u' ') ++i;
  bool negative = false;
  if (i < len && text[i] == u'-' && is_signed) {
    negative = true;
    ++i;
  }
  const UINT digits_start = i;
  uint64_t value = 0;
  const uint64_t limit = is_signed ? (negative ? 2147483648ull : 2147483647ull) : 4294967295ull;
  while (i < len && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + static_cast<uint64_t>(text[i] - u'0');
    if (value > limit) return 0;
    ++i;
  }
  if (i == digits_start) return 0;
  while (i < len && text[i] == u' ') ++i;
  if (i != len) return 0;
  if (translated) *translated = TRUE;
  if (negative) return static_cast<UINT>(-static_cast<int64_t>(value));
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = ItemOrFail(dialog, id);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = ItemOrFail(dialog, id);
  return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (int id = first_id; id <= last_id; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) {
      SendMessageW(item, BM_SETCHECK, id == check_id ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = ItemOrFail(dialog, id);
  return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

}  // extern "C"
