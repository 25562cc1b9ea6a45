// A DC for measuring text in a font for a window (plat::GetMeasureDC), for
// the layouts of bars that measure on every pass, held ones too.
#ifndef PLATFORM_KIT_INTERNAL_KIT_MEASURE_DC_H_
#define PLATFORM_KIT_INTERNAL_KIT_MEASURE_DC_H_

#include "platform/system/win_types.h"

class KitMeasureDc {
 public:
  // `font` (null: the DC's own) is selected while the object lives.
  KitMeasureDc(HWND window, HFONT font);
  ~KitMeasureDc();
  KitMeasureDc(const KitMeasureDc&) = delete;
  KitMeasureDc& operator=(const KitMeasureDc&) = delete;
  // Borrowed: valid while the object lives; null when no DC could be made.
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

#endif  // PLATFORM_KIT_INTERNAL_KIT_MEASURE_DC_H_
