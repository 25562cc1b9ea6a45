// Preferences page "Trust Manager" (dialog 1479): safe reading mode, which
// an administrator's policy may lock.
#ifndef DIALOGS_CPDF_DLGPREFTRUSTMANAGER_H_
#define DIALOGS_CPDF_DLGPREFTRUSTMANAGER_H_

#include "dialogs/cpdf_dlgprefpage.h"

class CReader_ProfStore;

class CPDF_DlgPrefTrustManager : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 1479;
  static constexpr int kSafeMode = 1376;

  // policies is borrowed and may be null (no write policy).
  CPDF_DlgPrefTrustManager(CReader_Preferences* preferences, CReader_ProfStore* policies)
      : CPDF_DlgPrefPage(kTemplateId, preferences), policies_(policies) {}

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  CReader_ProfStore* policies_;
};

#endif  // DIALOGS_CPDF_DLGPREFTRUSTMANAGER_H_
