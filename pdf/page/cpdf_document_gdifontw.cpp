// The wide form of the font request: the face name goes to the system
// code page before the font is made.
#include <cstring>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/kl_logfont.h"

CPDF_Font* CPDF_Document::AddGdiFontW(const KL_LOGFONTW& log_font, bool vertical,
                                      bool use_postscript_name) {
  KL_LOGFONT narrow;
  narrow.weight = log_font.weight;
  narrow.italic = log_font.italic;
  narrow.charset = log_font.charset;
  narrow.pitch_family = log_font.pitch_family;
  const CKL_ByteString face = CKL_ByteString::FromUnicode(log_font.face_name);
  if (face.GetLength() > KL_LOGFONT::kMaxFaceName) return nullptr;
  std::memcpy(narrow.face_name, static_cast<const char*>(face), face.GetLength());
  narrow.face_name[face.GetLength()] = 0;
  return AddGdiFont(narrow, vertical, use_postscript_name);
}
