// Preferences page "Page Display" (dialog 278): the default layout, the
// transparency grid, custom facing and margin, text smoothing, logical page
// numbers and the default zoom.
#ifndef DIALOGS_CPDF_DLGPREFPAGEDISPLAY_H_
#define DIALOGS_CPDF_DLGPREFPAGEDISPLAY_H_

#include "app/chrome/toolbars/creader_zoomcombobox.h"
#include "dialogs/cpdf_dlgprefpage.h"

class CPDF_DlgPrefPageDisplay : public CPDF_DlgPrefPage {
 public:
  static constexpr UINT kTemplateId = 278;
  static constexpr int kLayoutCombo = 1096;
  static constexpr int kCustomFacing = 1105;
  static constexpr int kFacingEdit = 1112;
  static constexpr int kCustomMargin = 1252;
  static constexpr int kMarginEdit = 1113;
  static constexpr int kSmoothCombo = 1536;
  static constexpr int kLogicalPage = 1376;
  static constexpr int kZoomCombo = 1097;

  explicit CPDF_DlgPrefPageDisplay(CReader_Preferences* preferences)
      : CPDF_DlgPrefPage(kTemplateId, preferences) {}

  // A zoom that reads as factor 0 refuses: the combo shows the stored
  // factor again and nothing is stored.
  bool CanSave() override;
  bool Save() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // After Save: what the views had, for laying them out again.
  int32_t GetOldFacingCount() const { return old_facing_; }
  int32_t GetOldMargin() const { return old_margin_; }
  bool LogicalPageChanged() const { return logical_changed_; }

 protected:
  std::span<const CPDF_PrefCheckRow> CheckRows() const override;
  void Fill() override;

 private:
  // The zoom combo's mode and factor; false when a factor reads as 0.
  bool ReadZoom(int32_t* mode, double* factor) const;

  CReader_ZoomComboBox zoom_;
  int32_t old_facing_ = 2;
  int32_t old_margin_ = 8;
  bool logical_changed_ = false;
};

#endif  // DIALOGS_CPDF_DLGPREFPAGEDISPLAY_H_
