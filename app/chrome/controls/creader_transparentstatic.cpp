#include "app/chrome/controls/creader_transparentstatic.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

HBRUSH CReader_TransparentStatic::CtlColor(HDC dc, UINT) {
  SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
