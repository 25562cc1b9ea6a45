// Realised fonts: a LOGFONTW on a DC resolved to a FreeType face at a pixel
// size, with Windows-style metrics and cached advances.
#ifndef PLATFORM_GDI_INTERNAL_FONT_FACE_H_
#define PLATFORM_GDI_INTERNAL_FONT_FACE_H_

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi/gdi_text.h"

typedef struct FT_FaceRec_* FT_Face;

namespace plat::gdi {

struct DcObject;

struct RealFont {
  ~RealFont();
  FT_Face face = nullptr;
  int em = 0;    // pixels per em
  int em_x = 0;  // horizontal pixels per em (lfWidth scales it)
  bool mono = false;
  TEXTMETRICW tm{};
  std::u16string face_name;  // what GetTextFaceW answers
  std::string file;          // the face's file and collection index
  int index = 0;
  std::unordered_map<uint32_t, int> advances;
  // Faces linked in for characters this face lacks, by file and index.
  std::unordered_map<std::string, FT_Face> linked;
  std::unordered_map<uint32_t, FT_Face> linked_for;
  int Advance(char16_t c);
  uint32_t Glyph(char16_t c) const;
  // The face that draws `c` (this one, or the first face fontconfig sorts
  // for the character) and the glyph in it; the missing-glyph box of this
  // face when none has it.
  FT_Face FaceFor(char16_t c, uint32_t* glyph);
};

// The realised font of the DC's selected font (cached). Null when no face
// can be loaded.
std::shared_ptr<RealFont> RealiseFont(const DcObject& dc);
void ResetFontCache();

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_FONT_FACE_H_
