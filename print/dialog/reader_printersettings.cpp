#include "print/dialog/reader_printersettings.h"

#include <algorithm>

#include "platform/print/print_api.h"

namespace reader_printersettings {

// The record keeps copies in 16 bits; a larger count must not wrap.
short CopiesField(int32_t copies) { return static_cast<short>(std::clamp(copies, 1, 32767)); }

}  // namespace reader_printersettings

int32_t Print_CopiesFromSettings(const DEVMODEW* settings) {
  if (!settings || !(settings->dmFields & DM_COPIES)) return 1;
  return settings->dmCopies;
}

CReader_PrintCollateState Print_CollateFromSettings(const DEVMODEW* settings) {
  CReader_PrintCollateState state;
  if (!settings || !(settings->dmFields & DM_COLLATE)) return state;
  state.enabled = true;
  state.supported = true;
  state.checked = settings->dmCollate == 1;
  return state;
}

int32_t Print_MonochromeFromSettings(const DEVMODEW* settings) {
  if (!settings || !(settings->dmFields & DM_COLOR)) return 0;
  return settings->dmColor == 1 ? 1 : 0;
}

void Print_SettingsBeforeProperties(DEVMODEW* settings, int32_t copies, bool collate,
                                    int32_t paper_size, int32_t scaling_kind, int32_t orientation) {
  if (!settings) return;
  settings->dmCollate = collate ? 1 : 0;
  settings->dmCopies = reader_printersettings::CopiesField(copies);
  settings->dmPaperSize = static_cast<short>(paper_size);
  if (scaling_kind == 5) settings->dmOrientation = static_cast<short>(orientation);
}

void Print_SettingsAtOK(DEVMODEW* settings, int32_t copies, bool collate, bool monochrome) {
  if (!settings) return;
  settings->dmCopies = reader_printersettings::CopiesField(copies);
  settings->dmCollate = collate ? 1 : 0;
  settings->dmColor = monochrome ? 1 : 2;
}

int32_t Print_OrientationFromSettings(const DEVMODEW* settings) {
  return settings && settings->dmOrientation == 1 ? 1 : 2;
}
