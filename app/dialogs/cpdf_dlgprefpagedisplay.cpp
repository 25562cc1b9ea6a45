#include "app/dialogs/cpdf_dlgprefpagedisplay.h"

#include <cstdlib>

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "platform/win/win.h"

namespace prefpagedisplay {

// 1105 and 1252 are stored with their edits.
constexpr CPDF_PrefCheckRow kChecks[] = {
    {1101, &CReader_Preferences::bDispGrid},
    {CPDF_DlgPrefPageDisplay::kCustomFacing, &CReader_Preferences::bCustomFacing},
    {CPDF_DlgPrefPageDisplay::kCustomMargin, &CReader_Preferences::bCustomMargin},
    {CPDF_DlgPrefPageDisplay::kLogicalPage, &CReader_Preferences::bLogicalPage},
    {1377, &CReader_Preferences::bActionChangeZoom},
};

constexpr UINT kLayouts[] = {2050, 2051, 2052, 2053};
constexpr UINT kSmoothing[] = {63586, 63587};
// The zoom combo's presets, in the list's order, and their modes.
constexpr int32_t kPresetModes[] = {2, 3, 4, 7};
constexpr int32_t kFactorMode = 1;

void AddStrings(HWND combo, std::span<const UINT> ids) {
  CKL_WideString text;
  for (UINT id : ids) {
    Reader_LoadString(text, id);
    ::SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
}

}  // namespace prefpagedisplay

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefPageDisplay::CheckRows() const {
  return prefpagedisplay::kChecks;
}

void CPDF_DlgPrefPageDisplay::Fill() {
  prefpagedisplay::AddStrings(::GetDlgItem(m_hWnd, kLayoutCombo), prefpagedisplay::kLayouts);
  SendDlgItemMessage(kLayoutCombo, CB_SETCURSEL, static_cast<WPARAM>(preferences_->nShowMode));
  CReader_ViewComboHelper::FillCombo(::GetDlgItem(m_hWnd, kZoomCombo), true);
  ShowZoom(preferences_->nZoomToMode, preferences_->dbDefScale);
  SetIntEdit(kFacingEdit, 1, 99, preferences_->nFacingCount);
  EnableItem(kFacingEdit, IsChecked(kCustomFacing));
  SetIntEdit(kMarginEdit, 0, 100, preferences_->nMarginSize);
  EnableItem(kMarginEdit, IsChecked(kCustomMargin));
  prefpagedisplay::AddStrings(::GetDlgItem(m_hWnd, kSmoothCombo), prefpagedisplay::kSmoothing);
  SendDlgItemMessage(kSmoothCombo, CB_SETCURSEL, static_cast<WPARAM>(preferences_->bUseClearType));
}

void CPDF_DlgPrefPageDisplay::ShowZoom(int32_t mode, double factor) {
  for (size_t i = 0; i < std::size(prefpagedisplay::kPresetModes); ++i) {
    if (prefpagedisplay::kPresetModes[i] == mode) {
      SendDlgItemMessage(kZoomCombo, CB_SETCURSEL, i);
      return;
    }
  }
  const CKL_WideString text = CReader_ViewComboHelper::FormatPercent(factor);
  const LRESULT found =
      SendDlgItemMessage(kZoomCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  SendDlgItemMessage(kZoomCombo, CB_SETCURSEL, static_cast<WPARAM>(found));
  if (found < 0) SetDlgItemText(kZoomCombo, text);
}

bool CPDF_DlgPrefPageDisplay::ReadZoom(int32_t* mode, double* factor) {
  CKL_WideString typed;
  GetDlgItemText(kZoomCombo, typed);
  const int presets = static_cast<int>(std::size(prefpagedisplay::kPresetModes));
  const LRESULT selected = SendDlgItemMessage(kZoomCombo, CB_GETCURSEL);
  if (selected >= 0) {
    CKL_WideString entry;
    const LRESULT length = SendDlgItemMessage(kZoomCombo, CB_GETLBTEXTLEN, selected);
    if (length > 0 && length < 64) {
      char16_t buffer[64] = {};
      SendDlgItemMessage(kZoomCombo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(buffer));
      entry = buffer;
    }
    // A list entry counts while the field still shows it.
    if (entry == typed) {
      if (selected < presets) {
        *mode = prefpagedisplay::kPresetModes[selected];
        return true;
      }
      const LRESULT index = selected - presets;
      if (index < CReader_ViewComboHelper::kZoomCount) {
        *mode = prefpagedisplay::kFactorMode;
        *factor = CReader_ViewComboHelper::kZoomTable[index];
        return true;
      }
    }
  }
  *mode = prefpagedisplay::kFactorMode;
  const CKL_WideString parsed = CReader_ViewComboHelper::ParseZoomText(typed, 1);
  const CKL_ByteString digits = parsed.UTF8Encode();
  *factor = parsed.IsEmpty() ? 0.0 : std::strtod(static_cast<const char*>(digits), nullptr) / 100.0;
  return *factor > 0.0;
}

bool CPDF_DlgPrefPageDisplay::CanSave() {
  if (!m_hWnd) return true;
  int32_t mode = 0;
  double factor = 0.0;
  if (ReadZoom(&mode, &factor)) return true;
  ShowZoom(prefpagedisplay::kFactorMode, preferences_->dbDefScale);
  return false;
}

bool CPDF_DlgPrefPageDisplay::Save() {
  if (!m_hWnd) return true;
  if (!CanSave()) return false;
  const int32_t old_logical = preferences_->bLogicalPage;
  const int32_t old_custom_margin = preferences_->bCustomMargin;
  CPDF_DlgPrefPage::Save();
  logical_changed_ = old_logical != preferences_->bLogicalPage;
  const LRESULT smooth = SendDlgItemMessage(kSmoothCombo, CB_GETCURSEL);
  if (smooth >= 0) preferences_->bUseClearType = static_cast<int32_t>(smooth);
  const LRESULT layout = SendDlgItemMessage(kLayoutCombo, CB_GETCURSEL);
  if (layout >= 0) preferences_->nShowMode = static_cast<int32_t>(layout);
  int32_t mode = 0;
  double factor = preferences_->dbDefScale;
  ReadZoom(&mode, &factor);
  preferences_->nZoomToMode = mode;
  if (mode == prefpagedisplay::kFactorMode) preferences_->dbDefScale = factor;
  old_facing_ = preferences_->nFacingCount;
  preferences_->nFacingCount =
      IsChecked(kCustomFacing) ? ReadIntEdit(kFacingEdit, 1, 99, preferences_->nFacingCount) : 2;
  old_margin_ = old_custom_margin ? preferences_->nMarginSize : 8;
  if (IsChecked(kCustomMargin))
    preferences_->nMarginSize = ReadIntEdit(kMarginEdit, 0, 100, preferences_->nMarginSize);
  return true;
}

BOOL CPDF_DlgPrefPageDisplay::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kCustomFacing) EnableItem(kFacingEdit, IsChecked(kCustomFacing));
    if (LOWORD(wParam) == kCustomMargin) EnableItem(kMarginEdit, IsChecked(kCustomMargin));
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}
