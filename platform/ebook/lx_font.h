// The one face a document lays out and draws with, opened by FreeType from
// the engine's memory; advances and outlines in font units.
#ifndef PLATFORM_EBOOK_LX_FONT_H_
#define PLATFORM_EBOOK_LX_FONT_H_

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/ebook/lx_memory.h"

namespace lx {

// A drawn glyph: its coverage at a size, style, device transform and
// quarter-pixel origin, placed relative to the origin's pixel.
struct GlyphImageKey {
  uint32_t glyph;
  uint8_t flags;
  uint8_t sub_x, sub_y;
  float size, a, b, c, d;
  bool operator==(const GlyphImageKey& o) const {
    return glyph == o.glyph && flags == o.flags && sub_x == o.sub_x && sub_y == o.sub_y &&
           std::memcmp(&size, &o.size, sizeof(float) * 5) == 0;
  }
};
struct GlyphImageHash {
  size_t operator()(const GlyphImageKey& k) const {
    uint32_t bits[5];
    std::memcpy(bits, &k.size, sizeof bits);
    size_t h = k.glyph * 0x9E3779B97F4A7C15ull ^ (k.flags << 16 | k.sub_x << 8 | k.sub_y);
    for (uint32_t b : bits) h = (h ^ b) * 0x100000001B3ull;
    return h;
  }
};
struct GlyphImage {
  int32_t left = 0, top = 0, width = 0, height = 0;  // top: rows above the origin
  Vector<uint8_t> coverage;
};
using GlyphImageCache =
    std::unordered_map<GlyphImageKey, GlyphImage, GlyphImageHash, std::equal_to<GlyphImageKey>,
                       Allocator<std::pair<const GlyphImageKey, GlyphImage>>>;

class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // 0, 3, or 4 when FreeType opens no face from the bytes.
  int32_t Open(Vector<uint8_t> data);

  uint32_t Glyph(char32_t ch);
  // In font units; bold adds the emboldening.
  int32_t Advance(uint32_t glyph, bool bold);
  int32_t Kerning(uint32_t left, uint32_t right);
  float units_per_em() const { return upem_; }
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }
  float line_gap() const { return line_gap_; }
  // The glyph's outline in font units in the face's slot (valid until the
  // next call); null when the glyph has none.
  FT_Outline* Outline(uint32_t glyph, bool bold);

  FT_Library library() const { return library_; }

  int users = 0;
  // Drawn glyphs, shared by every page drawn with the face.
  GlyphImageCache images;

 private:
  FT_MemoryRec_ memory_{};
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  Vector<uint8_t> data_;
  Vector<uint32_t> glyph_of_;   // BMP code point -> glyph + 1
  Vector<int32_t> advance_of_;  // glyph -> advance, -1 unknown
  float upem_ = 1000, ascender_ = 800, descender_ = -200, line_gap_ = 0;
};

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_FONT_H_
