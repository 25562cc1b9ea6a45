#include "platform/kit/internal/kit_measure_dc.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

KitMeasureDc::KitMeasureDc(HWND window, HFONT font)
    : window_(window), dc_(plat::GetMeasureDC(window)) {
  if (dc_ && font) old_ = SelectObject(dc_, font);
}

KitMeasureDc::~KitMeasureDc() {
  if (!dc_) return;
  if (old_) SelectObject(dc_, old_);
  plat::ReleaseMeasureDC(window_, dc_);
}
