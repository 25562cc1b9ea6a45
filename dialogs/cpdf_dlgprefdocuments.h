// Preferences page "Documents" (dialog 277): opening and closing, the mode
// files open in, and the unit of the lengths the program shows.
#ifndef DIALOGS_CPDF_DLGPREFDOCUMENTS_H_
#define DIALOGS_CPDF_DLGPREFDOCUMENTS_H_

#include "dialogs/cpdf_dlgprefpage.h"

class CPDF_DlgPrefDocuments : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 277;
  static constexpr int kOpenModeLabel = 1536;
  static constexpr int kOpenModeCombo = 1538;
  static constexpr int kInches = 1409;
  static constexpr int kCentimeters = 1410;
  static constexpr int kPoints = 1411;
  static constexpr int kPicas = 1412;

  explicit CPDF_DlgPrefDocuments(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  int32_t unit_ = 1;
};

#endif  // DIALOGS_CPDF_DLGPREFDOCUMENTS_H_
