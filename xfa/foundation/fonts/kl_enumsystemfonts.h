// Listing the installed faces as font descriptors, once per face and
// character set.
#ifndef XFA_FOUNDATION_FONTS_KL_ENUMSYSTEMFONTS_H_
#define XFA_FOUNDATION_FONTS_KL_ENUMSYSTEMFONTS_H_

#include <vector>

#include "xfa/foundation/fonts/kl_fontdescriptor.h"

// Appends descriptors to list; face_name (null for all) restricts the walk
// to one face.
using KL_FontEnumerator = void (*)(std::vector<KL_FontDescriptor>& list, void* user_data,
                                   const char16_t* face_name);

// The installed TrueType faces (names starting with '@', the vertical
// variants, left out), with the signature bits of their files.
void KL_EnumSystemFonts(std::vector<KL_FontDescriptor>& list, void* user_data,
                        const char16_t* face_name);

KL_FontEnumerator KL_GetDefaultFontEnumerator();

#endif  // XFA_FOUNDATION_FONTS_KL_ENUMSYSTEMFONTS_H_
