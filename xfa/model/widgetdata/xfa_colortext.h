// Colours of XFA color elements, stored as the text "red,green,blue".
#ifndef XFA_MODEL_WIDGETDATA_XFA_COLORTEXT_H_
#define XFA_MODEL_WIDGETDATA_XFA_COLORTEXT_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Opaque ARGB of a colour text. Blanks may lead and follow a comma only; a
// component not directly followed by a comma ends the text (the rest are
// 0). Components keep their low 8 bits, as stored files were read:
// "300,0,0" is red 44. An empty or blank text is black.
KL_DWORD XFA_ParseColorTriplet(CKL_WideStringView text);

#endif  // XFA_MODEL_WIDGETDATA_XFA_COLORTEXT_H_
