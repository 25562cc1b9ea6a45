#include "app/core/config/creader_runtimestate.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

CReader_RuntimeState::CReader_RuntimeState()
    : hTextViewFont(CreateFontW(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                FF_MODERN | FIXED_PITCH, u"Thanoma")) {}

CReader_RuntimeState::~CReader_RuntimeState() {
  if (hTextViewFont) DeleteObject(hTextViewFont);
}

CReader_RuntimeState& Reader_GetRuntimeState() {
  static CReader_RuntimeState state;
  return state;
}
