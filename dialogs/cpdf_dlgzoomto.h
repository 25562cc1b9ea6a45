// Dialog 158 "Zoom To": a magnification chosen from the zoom list (the
// four presets and the standard percentages) or typed.
#ifndef DIALOGS_CPDF_DLGZOOMTO_H_
#define DIALOGS_CPDF_DLGZOOMTO_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

class CPDF_DlgZoomTo : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 158;
  static constexpr int kCombo = 1009;
  static constexpr UINT kInvalidInput = 61947;

  // Zoom modes of the result.
  enum Mode : int32_t {
    kFactor = 1,
    kActualSize = 2,
    kFitPage = 3,
    kFitWidth = 4,
    kFitVisible = 7
  };

  explicit CPDF_DlgZoomTo(double factor, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Reads the choice; an unreadable typed text shows message 61947 and
  // keeps the dialog open.
  void OnOK() override;

  int32_t GetMode() const { return mode_; }
  double GetFactor() const { return factor_; }

 private:
  int32_t mode_ = kFactor;
  double factor_;
};

#endif  // DIALOGS_CPDF_DLGZOOMTO_H_
