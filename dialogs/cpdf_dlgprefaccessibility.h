// Preferences page "Accessibility" (dialog 1012): replacing the document's
// colours by the system's or by two chosen ones.
#ifndef DIALOGS_CPDF_DLGPREFACCESSIBILITY_H_
#define DIALOGS_CPDF_DLGPREFACCESSIBILITY_H_

#include "dialogs/cpdf_dlgprefpage.h"
#include "dialogs/creader_colorbutton.h"

class CPDF_DlgPrefAccessibility : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 1012;
  static constexpr int kReplace = 1074;
  static constexpr int kSystemColors = 1075;
  static constexpr int kCustomColors = 1076;
  static constexpr int kOnlyBlackWhite = 1078;
  static constexpr int kBackLabel = 1102;
  static constexpr int kForeLabel = 1103;
  static constexpr int kBackButton = 1084;
  static constexpr int kForeButton = 1085;

  explicit CPDF_DlgPrefAccessibility(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  void ApplyEnabling();

  CReader_ColorButton back_;
  CReader_ColorButton fore_;
};

#endif  // DIALOGS_CPDF_DLGPREFACCESSIBILITY_H_
