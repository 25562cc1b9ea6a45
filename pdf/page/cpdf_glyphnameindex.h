// The glyphs of a face by name, read once: FreeType's FT_Get_Name_Index
// walks every glyph name of the face at each call, and a simple font's
// glyph table asks for the names of up to 256 codes.
#ifndef PDF_PAGE_CPDF_GLYPHNAMEINDEX_H_
#define PDF_PAGE_CPDF_GLYPHNAMEINDEX_H_

#include <string>
#include <unordered_map>

#include "pdf/graphics/kl_freetype_fwd.h"

class CPDF_GlyphNameIndex {
 public:
  // face is borrowed; it is used under the FreeType lock, as the caller
  // holds it.
  explicit CPDF_GlyphNameIndex(FT_Face face) : face_(face) {}

  // What FT_Get_Name_Index answers: the first glyph of that name, 0 when
  // there is none. The first call reads the face's names; a face whose
  // names cannot all be read whole is asked name by name.
  unsigned Find(const char* name);

 private:
  void ReadNames();

  FT_Face face_;
  bool tried_ = false;
  bool read_ = false;
  std::unordered_map<std::string, unsigned> glyphs_;
};

#endif  // PDF_PAGE_CPDF_GLYPHNAMEINDEX_H_
