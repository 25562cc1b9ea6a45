// Preferences page "JavaScript" (dialog 905): whether document scripts run.
#ifndef DIALOGS_CPDF_DLGPREFJAVASCRIPT_H_
#define DIALOGS_CPDF_DLGPREFJAVASCRIPT_H_

#include "dialogs/cpdf_dlgprefpage.h"

class CPDF_DlgPrefJavaScript : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 905;
  static constexpr int kEnable = 1376;

  explicit CPDF_DlgPrefJavaScript(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
};

#endif  // DIALOGS_CPDF_DLGPREFJAVASCRIPT_H_
