// The font request record of document editing and the form fonts: a face
// name of at most kMaxFaceName bytes (zero-terminated), the Windows
// character set, pitch and family, weight and italic flag.
#ifndef PDF_GRAPHICS_KL_LOGFONT_H_
#define PDF_GRAPHICS_KL_LOGFONT_H_

#include "base/kl_types.h"

struct KL_LOGFONT {
  static constexpr int kMaxFaceName = 31;
  KL_INT32 weight = 400;
  KL_BYTE italic = 0;
  KL_BYTE charset = 0;
  KL_BYTE pitch_family = 0;
  char face_name[kMaxFaceName + 1] = {};
};

// The wide form: the face name in UTF-16 units.
struct KL_LOGFONTW {
  static constexpr int kMaxFaceName = 31;
  KL_INT32 weight = 400;
  KL_BYTE italic = 0;
  KL_BYTE charset = 0;
  KL_BYTE pitch_family = 0;
  char16_t face_name[kMaxFaceName + 1] = {};
};

#endif  // PDF_GRAPHICS_KL_LOGFONT_H_
