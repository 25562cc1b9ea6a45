#include "dialogs/cpdf_dlgprefreading.h"

#include <algorithm>
#include <cstdint>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "platform/win/win.h"

namespace prefreading {

// The list's order and the mode each item stands for.
constexpr struct {
  UINT text;
  int32_t mode;
} kModes[] = {{62032, 1}, {62031, 0}, {62033, 2}};

}  // namespace prefreading

void CPDF_DlgPrefReading::Fill() {
  CKL_WideString text;
  for (const auto& item : prefreading::kModes) {
    Reader_LoadString(text, item.text);
    const LRESULT index = SendDlgItemMessage(
        kModeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
    SendDlgItemMessage(kModeCombo, CB_SETITEMDATA, static_cast<WPARAM>(index),
                       static_cast<LPARAM>(item.mode));
    if (item.mode == preferences_->nMsaaMode)
      SendDlgItemMessage(kModeCombo, CB_SETCURSEL, static_cast<WPARAM>(index));
  }
  SetDlgItemInt(kPageCount, static_cast<UINT>(preferences_->nMsaaPageCount), FALSE);
  EnableCount();
}

void CPDF_DlgPrefReading::EnableCount() {
  const LRESULT selected = SendDlgItemMessage(kModeCombo, CB_GETCURSEL);
  EnableItem(kPageCount, selected >= 0 && SendDlgItemMessage(kModeCombo, CB_GETITEMDATA,
                                                             static_cast<WPARAM>(selected)) ==
                                              kLargeDocumentMode);
}

BOOL CPDF_DlgPrefReading::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kModeCombo && HIWORD(wParam) == CBN_SELCHANGE) EnableCount();
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefReading::Save() {
  if (!m_hWnd) return true;
  const LRESULT selected = SendDlgItemMessage(kModeCombo, CB_GETCURSEL);
  if (selected >= 0)
    preferences_->nMsaaMode = static_cast<int32_t>(
        SendDlgItemMessage(kModeCombo, CB_GETITEMDATA, static_cast<WPARAM>(selected)));
  BOOL translated = FALSE;
  const UINT count = GetDlgItemInt(kPageCount, &translated, FALSE);
  // A count past the 32-bit range is still one no document reaches: held at
  // the largest rather than stored negative.
  if (translated)
    preferences_->nMsaaPageCount = static_cast<int32_t>(std::min<UINT>(count, INT32_MAX));
  return true;
}
