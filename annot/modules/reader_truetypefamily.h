// The first installed TrueType family for a character set (and, when the
// LOGFONT names one, a face): what the widgets' font queries and the
// system-font helpers of the markup annotations ask.
#ifndef ANNOT_MODULES_READER_TRUETYPEFAMILY_H_
#define ANNOT_MODULES_READER_TRUETYPEFAMILY_H_

#include "platform/gdi/gdi_text.h"

// Enumerates the screen's families for font's character set and face name
// (an empty name: any family); the first TrueType family whose name does not
// start with "@" (the vertical-writing faces) overwrites font and answers 1.
// 0, font unchanged, when there is none.
int FindTrueTypeFamily(LOGFONTW* font);

#endif  // ANNOT_MODULES_READER_TRUETYPEFAMILY_H_
