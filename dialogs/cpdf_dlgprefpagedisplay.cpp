#include "dialogs/cpdf_dlgprefpagedisplay.h"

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
  if (zoom_.SubclassDlgItem(kZoomCombo, this)) {
    zoom_.Setup(1, CReader_ViewComboHelper::kParseWhole);
    zoom_.ShowZoom(preferences_->nZoomToMode, preferences_->dbDefScale);
  }
  SetIntEdit(kFacingEdit, 1, 99, preferences_->nFacingCount);
  EnableItem(kFacingEdit, IsChecked(kCustomFacing));
  SetIntEdit(kMarginEdit, 0, 100, preferences_->nMarginSize);
  EnableItem(kMarginEdit, IsChecked(kCustomMargin));
  prefpagedisplay::AddStrings(::GetDlgItem(m_hWnd, kSmoothCombo), prefpagedisplay::kSmoothing);
  SendDlgItemMessage(kSmoothCombo, CB_SETCURSEL, static_cast<WPARAM>(preferences_->bUseClearType));
}

bool CPDF_DlgPrefPageDisplay::ReadZoom(int32_t* mode, double* factor) const {
  *mode = zoom_.GetZoomKind();
  if (*mode != CReader_ZoomComboBox::kPercent) return true;
  *factor = zoom_.GetZoomFactor();
  return *factor > 0.0;
}

bool CPDF_DlgPrefPageDisplay::CanSave() {
  if (!m_hWnd) return true;
  int32_t mode = 0;
  double factor = 0.0;
  if (ReadZoom(&mode, &factor)) return true;
  zoom_.ShowZoom(CReader_ZoomComboBox::kPercent, preferences_->dbDefScale);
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
  if (mode == CReader_ZoomComboBox::kPercent) preferences_->dbDefScale = factor;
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
