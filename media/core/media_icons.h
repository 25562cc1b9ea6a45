// The appearance contents of the three Sound annotation icons.
#ifndef MEDIA_CORE_MEDIA_ICONS_H_
#define MEDIA_CORE_MEDIA_ICONS_H_

#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

// The content of icon 0 (the ear), 1 (the microphone) or 2 (the speaker)
// in the colour (0x00BBGGRR), each drawing preceded by "r g b " with three
// decimals; empty for any other icon.
CKL_ByteString Media_SoundIconContent(COLORREF color, int icon);

#endif  // MEDIA_CORE_MEDIA_ICONS_H_
