#include "dialogs/cpdf_dlgprefhistory.h"

#include "app/core/config/creader_preferences.h"

namespace prefhistory {

constexpr CPDF_PrefCheckRow kChecks[] = {
    {1376, &CReader_Preferences::bLastSession},
    {CPDF_DlgPrefHistory::kUseHistory, &CReader_Preferences::bUseHistoryOpening},
};

constexpr int32_t kHistoryMax = 200, kRecentMax = 10;

}  // namespace prefhistory

std::span<const CPDF_PrefCheckRow> CPDF_DlgPrefHistory::CheckRows() const {
  return prefhistory::kChecks;
}

void CPDF_DlgPrefHistory::Fill() {
  SetIntEdit(kHistorySize, 0, prefhistory::kHistoryMax, preferences_->nSaveMaxSize);
  EnableItem(kHistorySize, IsChecked(kUseHistory));
  SetIntEdit(kRecentSize, 0, prefhistory::kRecentMax, preferences_->nRecentlyUseListSize);
}

BOOL CPDF_DlgPrefHistory::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kUseHistory && HIWORD(wParam) == BN_CLICKED)
    EnableItem(kHistorySize, IsChecked(kUseHistory));
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefHistory::Save() {
  if (!m_hWnd) return true;
  CPDF_DlgPrefPage::Save();
  preferences_->nSaveMaxSize =
      ReadIntEdit(kHistorySize, 0, prefhistory::kHistoryMax, preferences_->nSaveMaxSize);
  preferences_->nRecentlyUseListSize =
      ReadIntEdit(kRecentSize, 0, prefhistory::kRecentMax, preferences_->nRecentlyUseListSize);
  return true;
}
