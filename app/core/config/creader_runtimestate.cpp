#include "app/core/config/creader_runtimestate.h"

#include <string.h>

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

void Reader_WipePassword(CKL_WideString& password) {
  const int length = password.GetLength();
  // A buffer shared with another string is copied by GetBuffer, so only a
  // text held here alone is overwritten in place.
  if (length > 0) {
    if (char16_t* text = password.GetBuffer(length)) {
      explicit_bzero(text, static_cast<size_t>(length) * sizeof(char16_t));
      password.ReleaseBuffer(0);
    }
  }
  password.Empty();
}
