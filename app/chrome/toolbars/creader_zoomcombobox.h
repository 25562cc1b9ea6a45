// The default-zoom box of the preferences: a combo box that shows a zoom
// as a preset name or a percentage and reads the user's entry back, in the
// vocabulary of CReader_ViewComboHelper and with the decimal separators of
// the user-interface language.
#ifndef APP_CHROME_TOOLBARS_CREADER_ZOOMCOMBOBOX_H_
#define APP_CHROME_TOOLBARS_CREADER_ZOOMCOMBOBOX_H_

#include <cstdint>

#include "platform/framework/fw_controls.h"

class CReader_ZoomComboBox : public FwComboBox {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Zoom kinds (also the stored preference values).
  static constexpr int32_t kPercent = 1;
  static constexpr int32_t kActualSize = 2;
  static constexpr int32_t kFitPage = 3;
  static constexpr int32_t kFitWidth = 4;
  static constexpr int32_t kFitVisible = 7;

  // Stores both and fills the list (the preset names first when presets).
  // mode is a CReader_ViewComboHelper::ParseMode.
  void Setup(int32_t presets, int32_t mode);
  // With presets: the translated preset name of kinds 2, 3, 4 and 7, the
  // localised percentage of the factor for kind 1, and an empty text for
  // any other kind; without presets always the percentage.
  void ShowZoom(int32_t kind, double factor);
  // The kind the window text names (preset names compared without regard
  // to case); 1 for anything else.
  int32_t GetZoomKind() const;
  // The factor the window text gives, 0 when it gives nothing usable (mode
  // 3 has then told the user the allowed range).
  double GetZoomFactor() const;

  int32_t HasPresets() const { return presets_; }
  int32_t GetParseMode() const { return parse_mode_; }

 private:
  int32_t presets_ = 0;
  int32_t parse_mode_ = 0;
};

#endif  // APP_CHROME_TOOLBARS_CREADER_ZOOMCOMBOBOX_H_
