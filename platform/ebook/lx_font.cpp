#include "platform/ebook/lx_font.h"

#include <cstring>

#include FT_ADVANCES_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

namespace lx {
namespace {

void* FtAlloc(FT_Memory, long size) {
  return size > 0 ? Alloc(static_cast<size_t>(size)) : nullptr;
}
void FtFree(FT_Memory, void* block) { Free(block); }
void* FtRealloc(FT_Memory, long cur, long size, void* block) {
  void* p = size > 0 ? Alloc(static_cast<size_t>(size)) : nullptr;
  if (!p) return nullptr;
  if (block) {
    std::memcpy(p, block, static_cast<size_t>(cur < size ? cur : size));
    Free(block);
  }
  return p;
}

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_Library(library_);
}

int32_t Font::Open(Vector<uint8_t> data) {
  memory_.user = nullptr;
  memory_.alloc = &FtAlloc;
  memory_.free = &FtFree;
  memory_.realloc = &FtRealloc;
  if (FT_New_Library(&memory_, &library_) != 0) return LX_OUT_OF_MEMORY;
  FT_Add_Default_Modules(library_);
  data_ = std::move(data);
  if (data_.empty() || data_.size() > 0x7FFFFFFF) return LX_BAD_FORMAT;
  const FT_Error e =
      FT_New_Memory_Face(library_, data_.data(), static_cast<FT_Long>(data_.size()), 0, &face_);
  if (e == FT_Err_Out_Of_Memory) return LX_OUT_OF_MEMORY;
  if (e != 0 || !FT_IS_SCALABLE(face_)) return LX_BAD_FORMAT;
  FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
  upem_ = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
  ascender_ = face_->ascender;
  descender_ = face_->descender;
  line_gap_ = face_->height - (face_->ascender - face_->descender);
  if (line_gap_ < 0) line_gap_ = 0;
  if (ascender_ <= 0) ascender_ = upem_ * 0.8f;
  if (descender_ >= 0) descender_ = -upem_ * 0.2f;
  glyph_of_.assign(0x10000, 0);
  advance_of_.assign(static_cast<size_t>(face_->num_glyphs > 0 ? face_->num_glyphs : 1), -1);
  return LX_OK;
}

uint32_t Font::Glyph(char32_t ch) {
  if (ch < 0x10000) {
    uint32_t& g = glyph_of_[ch];
    if (!g) g = FT_Get_Char_Index(face_, ch) + 1;
    return g - 1;
  }
  return FT_Get_Char_Index(face_, ch);
}

int32_t Font::Advance(uint32_t glyph, bool bold) {
  int32_t a = 0;
  if (glyph < advance_of_.size() && advance_of_[glyph] >= 0) {
    a = advance_of_[glyph];
  } else {
    FT_Fixed adv = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &adv) == 0) a = static_cast<int32_t>(adv);
    if (glyph < advance_of_.size()) advance_of_[glyph] = a;
  }
  return bold ? a + static_cast<int32_t>(upem_ / 24) : a;
}

int32_t Font::Kerning(uint32_t left, uint32_t right) {
  if (!FT_HAS_KERNING(face_)) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
  return static_cast<int32_t>(k.x);
}

FT_Outline* Font::Outline(uint32_t glyph, bool bold) {
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  FT_Outline* o = &face_->glyph->outline;
  if (bold) {
    const FT_Pos s = static_cast<FT_Pos>(upem_ / 24);
    FT_Outline_EmboldenXY(o, s, s);
  }
  return o;
}

}  // namespace lx
