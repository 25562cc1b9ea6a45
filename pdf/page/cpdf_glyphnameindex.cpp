#include "pdf/page/cpdf_glyphnameindex.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

void CPDF_GlyphNameIndex::ReadNames() {
  FT_Face face = face_;
  if (!face || !FT_HAS_GLYPH_NAMES(face) || face->num_glyphs <= 0) return;
  // A name as long as the buffer may have been cut short; a glyph whose
  // name cannot be read may still be found by FreeType's own walk.
  char name[256];
  glyphs_.reserve(static_cast<size_t>(face->num_glyphs));
  for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
    name[0] = 0;
    if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(glyph), name, sizeof(name)) != 0 ||
        std::strlen(name) + 1 >= sizeof(name)) {
      glyphs_.clear();
      return;
    }
    if (name[0]) glyphs_.emplace(name, static_cast<unsigned>(glyph));
  }
  read_ = true;
}

unsigned CPDF_GlyphNameIndex::Find(const char* name) {
  if (!name) return 0;
  if (!tried_) {
    tried_ = true;
    ReadNames();
  }
  if (!read_) return face_ ? FT_Get_Name_Index(face_, const_cast<char*>(name)) : 0;
  const auto at = glyphs_.find(name);
  return at == glyphs_.end() ? 0 : at->second;
}
