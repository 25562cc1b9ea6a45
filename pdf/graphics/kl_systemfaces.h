// The installed scalable SFNT faces (TrueType, OpenType with TrueType or
// CFF outlines, collection members), as fontconfig lists them, in a stable
// order: family name, then file, then face index. Document editing builds
// font dictionaries from them and the form fonts choose them by family and
// character set.
#ifndef PDF_GRAPHICS_KL_SYSTEMFACES_H_
#define PDF_GRAPHICS_KL_SYSTEMFACES_H_

#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"

struct KL_SystemFace {
  CKL_ByteString family;  // the English family name when the face has one
  std::string file;
  int face_index = 0;
  int weight = 400;  // Windows weight: 400 regular, 700 bold
  bool italic = false;
  bool fixed_pitch = false;
  bool serif = false;  // a family name that says it is a serif face
  // Bit i set: the face covers the language of kCharsetLanguages[i].
  KL_UINT32 languages = 0;
  bool symbol_cmap = false;  // a Windows symbol cmap and no Unicode one
};

// Borrowed: the list, read from fontconfig on the first call and kept for
// the process; empty when fontconfig has no configuration. Family names
// starting with "@" are left out.
const std::vector<KL_SystemFace>& KL_GetSystemFaces();

// Whether the face covers the Windows charset: 0, 1 and 255 take any face;
// 2 a face with a symbol cmap; a charset with a language (128 ja, 129 and
// 130 ko, 134 zh-cn, 136 zh-tw, 222 th, 161 el, 204 ru, 177 he, 178 ar,
// 162 tr, 186 lt, 163 vi, 238 cs) a face that covers it; others none.
bool KL_SystemFaceCoversCharset(const KL_SystemFace& face, int charset);

// The family fontconfig's configuration matches first for the pattern (a
// family or a generic name such as "sans-serif"); empty without a match.
CKL_ByteString KL_MatchSystemFamily(const char* pattern);

// The installed family that stands in for a Windows face name (the Windows
// CJK faces: "MS Mincho" is Noto Serif CJK JP, "SimSun" Noto Serif CJK SC,
// "MingLiU" Noto Serif CJK TC ...); the name itself otherwise.
CKL_ByteString KL_SystemFamilyForWindowsFace(const CKL_ByteString& face_name);

#endif  // PDF_GRAPHICS_KL_SYSTEMFACES_H_
