#include "dialogs/cpdf_dlgprefdocuments.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "platform/win/win.h"

namespace prefdocuments {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {1376, &CReader_Preferences::bMultiInstance},   {1380, &CReader_Preferences::AllowHideControls},
    {1379, &CReader_Preferences::bAlertFullScreen}, {279, &CReader_Preferences::bReadmodeInBrowser},
    {1377, &CReader_Preferences::bPromptCloseTabs},
};

// Radio button and the nUnit value it stands for.
constexpr struct {
  int id;
  int32_t unit;
} kUnits[] = {{CPDF_DlgPrefDocuments::kInches, 1},
              {CPDF_DlgPrefDocuments::kCentimeters, 2},
              {CPDF_DlgPrefDocuments::kPoints, 0},
              {CPDF_DlgPrefDocuments::kPicas, 3}};

constexpr UINT kOpenModeText = 63703;
constexpr UINT kOpenModes[] = {63592, 63593, 63594};

}  // namespace prefdocuments

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefDocuments::CheckRows() const {
  return prefdocuments::kChecks;
}

void CPDF_DlgPrefDocuments::Fill() {
  CKL_WideString text;
  Reader_LoadString(text, prefdocuments::kOpenModeText);
  SetDlgItemText(kOpenModeLabel, text);
  for (UINT id : prefdocuments::kOpenModes) {
    Reader_LoadString(text, id);
    SendDlgItemMessage(kOpenModeCombo, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  }
  SendDlgItemMessage(kOpenModeCombo, CB_SETCURSEL,
                     static_cast<WPARAM>(preferences_->nOpenFileMode));
  unit_ = preferences_->nUnit;
  int checked = kInches;
  for (const auto& unit : prefdocuments::kUnits)
    if (unit.unit == preferences_->nUnit) checked = unit.id;
  CheckRadioButton(kInches, kPicas, checked);
}

BOOL CPDF_DlgPrefDocuments::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    for (const auto& unit : prefdocuments::kUnits)
      if (unit.id == LOWORD(wParam)) unit_ = unit.unit;
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefDocuments::Save() {
  if (!m_hWnd) return true;
  CPDF_DlgPrefPage::Save();
  const LRESULT mode = SendDlgItemMessage(kOpenModeCombo, CB_GETCURSEL);
  if (mode >= 0) preferences_->nOpenFileMode = static_cast<int32_t>(mode);
  preferences_->nUnit = unit_;
  return true;
}
