#include "dialogs/cpdf_dlgprefgeneral.h"

#include <algorithm>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_profstore.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "platform/win/win.h"

namespace prefgeneral {

// 1546 is left out: its change posts a command before it is stored.
constexpr CPDF_PrefCheckRow kChecks[] = {
    {CPDF_DlgPrefGeneral::kFixedSnapshot, &CReader_Preferences::bFixedSnapShotDpi},
    {1344, &CReader_Preferences::bIsCheckTextLink},
    {CPDF_DlgPrefGeneral::kMinimizeToTray, &CReader_Preferences::nMinMode},
    {1346, &CReader_Preferences::nGetWord},
    {1347, &CReader_Preferences::bHandToolSelect},
    {1253, &CReader_Preferences::bPrintUseGraphics},
    {CPDF_DlgPrefGeneral::kMenuExclusiveRow, &CReader_Preferences::bMenuExclusiveRow},
    {CPDF_DlgPrefGeneral::kShowStartPage, &CReader_Preferences::bShowStartPage},
};

constexpr int32_t kDpiMin = 1, kDpiMax = 720, kTabMin = 0, kTabMax = 360;

}  // namespace prefgeneral

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefGeneral::CheckRows() const {
  return prefgeneral::kChecks;
}

void CPDF_DlgPrefGeneral::Fill() {
  CheckDlgButton(kAutoHideStatus, preferences_->bAutoHideStauts ? BST_CHECKED : BST_UNCHECKED);
  SetIntEdit(kSnapshotDpi, prefgeneral::kDpiMin, prefgeneral::kDpiMax, preferences_->nSnapShotDpi);
  EnableItem(kSnapshotDpi, IsChecked(kFixedSnapshot));
  SetIntEdit(kTabWidth, prefgeneral::kTabMin, prefgeneral::kTabMax, preferences_->nTabMaxWidth);
  int32_t disabled = 0;
  if (policies_ &&
      policies_->GetInteger(u"Menus\\View", u"DisableStartPage", u"Menus\\View", u"StartPage",
                            "Disable", &disabled) &&
      disabled != 0) {
    ::ShowWindow(::GetDlgItem(m_hWnd, kShowStartPage), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kStartupGroup), SW_HIDE);
  }
}

BOOL CPDF_DlgPrefGeneral::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFixedSnapshot && HIWORD(wParam) == BN_CLICKED)
    EnableItem(kSnapshotDpi, IsChecked(kFixedSnapshot));
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefGeneral::Save() {
  if (!m_hWnd) return true;
  CPDF_DlgPrefPage::Save();
  preferences_->nSnapShotDpi = ReadIntEdit(kSnapshotDpi, prefgeneral::kDpiMin, prefgeneral::kDpiMax,
                                           preferences_->nSnapShotDpi);
  preferences_->nTabMaxWidth =
      std::max(kMinStoredTabWidth, ReadIntEdit(kTabWidth, prefgeneral::kTabMin,
                                               prefgeneral::kTabMax, preferences_->nTabMaxWidth));
  const int32_t auto_hide = IsChecked(kAutoHideStatus) ? 1 : 0;
  if (auto_hide != preferences_->bAutoHideStauts && host_)
    host_->PostFrameCommand(auto_hide ? kStatusBarAutoHideOn : kStatusBarAutoHideOff);
  preferences_->bAutoHideStauts = auto_hide;
  return true;
}
