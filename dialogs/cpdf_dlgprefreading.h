// Preferences page "Reading" (dialog 957): how much of a document screen
// readers are given.
#ifndef DIALOGS_CPDF_DLGPREFREADING_H_
#define DIALOGS_CPDF_DLGPREFREADING_H_

#include "dialogs/cpdf_dlgprefpage.h"

class CPDF_DlgPrefReading : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 957;
  static constexpr int kModeCombo = 1437;
  static constexpr int kPageCount = 1439;
  // The mode that reads only the visible pages of large documents.
  static constexpr int32_t kLargeDocumentMode = 2;

  explicit CPDF_DlgPrefReading(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void Fill() override;

 private:
  void EnableCount();
};

#endif  // DIALOGS_CPDF_DLGPREFREADING_H_
