#include "dialogs/cpdf_dlgprefaccessibility.h"

#include "app/core/config/creader_preferences.h"
#include "dialogs/reader_choosecolor.h"
#include "platform/win/win.h"

namespace prefaccessibility {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {CPDF_DlgPrefAccessibility::kReplace, &CReader_Preferences::bReplaceColor},
    {CPDF_DlgPrefAccessibility::kOnlyBlackWhite, &CReader_Preferences::bTwoColor},
};

}  // namespace prefaccessibility

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefAccessibility::CheckRows() const {
  return prefaccessibility::kChecks;
}

void CPDF_DlgPrefAccessibility::Fill() {
  back_.Attach(m_hWnd, kBackButton);
  fore_.Attach(m_hWnd, kForeButton);
  back_.SetColor(preferences_->clrDocBack, false);
  fore_.SetColor(preferences_->clrDocFore, false);
  CheckRadioButton(kSystemColors, kCustomColors,
                   preferences_->bCustomColor ? kCustomColors : kSystemColors);
  ApplyEnabling();
}

void CPDF_DlgPrefAccessibility::ApplyEnabling() {
  const bool replace = IsChecked(kReplace);
  const bool custom = replace && IsChecked(kCustomColors);
  for (int id : {kSystemColors, kCustomColors, kOnlyBlackWhite}) EnableItem(id, replace);
  for (int id : {kBackLabel, kForeLabel}) EnableItem(id, custom);
  back_.Enable(custom);
  fore_.Enable(custom);
}

BOOL CPDF_DlgPrefAccessibility::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kReplace:
      case kSystemColors:
      case kCustomColors:
        ApplyEnabling();
        break;
      case kBackButton:
        Reader_ChooseButtonColor(m_hWnd, back_);
        break;
      case kForeButton:
        Reader_ChooseButtonColor(m_hWnd, fore_);
        break;
      default:
        break;
    }
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefAccessibility::Save() {
  if (!m_hWnd) return true;
  CPDF_DlgPrefPage::Save();
  preferences_->bCustomColor = IsChecked(kCustomColors) ? 1 : 0;
  preferences_->clrDocBack = back_.GetColor();
  preferences_->clrDocFore = fore_.GetColor();
  return true;
}
