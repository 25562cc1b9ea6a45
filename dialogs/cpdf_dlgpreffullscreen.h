// Preferences page "Full Screen" (dialog 842): the bars full screen keeps,
// page turning, the background colour and the default page transition with
// its direction.
#ifndef DIALOGS_CPDF_DLGPREFFULLSCREEN_H_
#define DIALOGS_CPDF_DLGPREFFULLSCREEN_H_

#include "base/ckl_widestring.h"
#include "dialogs/cpdf_dlgprefpage.h"
#include "dialogs/creader_colorbutton.h"

class CPDF_DlgPrefFullScreen : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 842;
  static constexpr int kBackground = 1339;
  static constexpr int kIgnoreTransitions = 1478;
  static constexpr int kTransitionCombo = 1479;
  static constexpr int kDirectionCombo = 1480;
  static constexpr int kNavigationDirection = 1377;

  explicit CPDF_DlgPrefFullScreen(CReader_Preferences* preferences);

  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  const CKL_WideString& GetTransitionName() const { return transition_; }
  const CKL_WideString& GetDirectionName() const { return direction_; }
  const CKL_WideString& GetOppositeName() const { return opposite_; }

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  void FillTransitions();
  void ChooseDirection();

  CReader_ColorButton background_;
  // Held until OK stores them.
  CKL_WideString transition_;
  CKL_WideString direction_;
  CKL_WideString opposite_;
};

#endif  // DIALOGS_CPDF_DLGPREFFULLSCREEN_H_
