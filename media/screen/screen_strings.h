// The media pack's texts that new Screen annotations are written with, and
// their formatting.
#ifndef MEDIA_SCREEN_SCREEN_STRINGS_H_
#define MEDIA_SCREEN_SCREEN_STRINGS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class IReader_App;

// Ids of the media pack's texts used here.
enum : uint32_t {
  kMediaTextRenditionFrom = 24733,  // "Rendition from %s"
  kMediaTextClipFrom = 24734,       // "Media clip from %s"
  kMediaTextAnnotFrom = 24736,      // "Annotation from %s"
};

// The text of the id (the active language file first).
CKL_WideString Screen_LoadString(IReader_App* app, uint32_t id);

// The text with every "%s" replaced by the argument. A translated text is
// never handed to a printf-style formatter, so its other "%" signs stay.
CKL_WideString Screen_FormatString(const CKL_WideString& format, const CKL_WideString& argument);

#endif  // MEDIA_SCREEN_SCREEN_STRINGS_H_
