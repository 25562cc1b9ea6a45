// Preferences page "History" (dialog 937): the last session, the per-file
// view history and the sizes of the history and recent-file lists.
#ifndef DIALOGS_CPDF_DLGPREFHISTORY_H_
#define DIALOGS_CPDF_DLGPREFHISTORY_H_

#include "dialogs/cpdf_dlgprefpage.h"

class CPDF_DlgPrefHistory : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 937;
  static constexpr int kUseHistory = 1368;
  static constexpr int kHistorySize = 1331;
  static constexpr int kRecentSize = 1332;

  explicit CPDF_DlgPrefHistory(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;
};

#endif  // DIALOGS_CPDF_DLGPREFHISTORY_H_
