// CKL_Font: the engine's handle on one font face (the FreeType face that
// renders it, the record of the substitution that chose it, and the font
// data the face reads), with its metric queries in 1/1000 em.
//
// Every FreeType call made here runs under the graphics module's FreeType
// lock; faces are kept at a pixel size of 64. A font is loaded once, by one
// of the four loaders, before it is queried.
#ifndef PDF_GRAPHICS_CKL_FONT_H_
#define PDF_GRAPHICS_CKL_FONT_H_

#include <memory>

#include "base/ckl_binarybuf.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/fwd.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/kl_freetype_fwd.h"

// What the font mapper chose for a font without a program of its own;
// zeroed at creation and filled by CKL_FontMgr::FindSubstFont.
class CKL_SubstFont : public CKL_Object {
 public:
  // flags_ bits.
  static constexpr KL_DWORD kFlagMM = 0x01;          // weight and width set per glyph
  static constexpr KL_DWORD kFlagNonSymbol = 0x20;   // retried as a non-symbolic font
  static constexpr KL_DWORD kFlagExactMatch = 0x40;  // the face matched the requested name

  // Zero in this system; part of the glyph-cache key of faceless fonts.
  KL_UINT32 ext_handle_ = 0;
  // The family of the face used ("Kelst Sans", "Kelst Serif", "Kelst
  // Symbol", "Kelst Dingbats" for the built-in substitutes).
  CKL_ByteString family_;
  // Windows charset of the face (2 for the symbol substitutes).
  KL_INT32 charset_ = 0;
  KL_DWORD flags_ = 0;
  // Synthetic weight: 0 none, 400 regular, 700 bold; above 400 glyph
  // rendering emboldens outlines.
  KL_INT32 weight_ = 0;
  // Synthetic italic angle in degrees; negative leans right, 0 none.
  KL_INT32 italic_angle_ = 0;
  // Set when a CJK request was mapped to a CJK system face.
  KL_INT32 subst_cjk_ = 0;
  KL_INT32 weight_cjk_ = 0;
  KL_INT32 italic_cjk_ = 0;
};

class CKL_PathData;

class CKL_Font : public CKL_Object {
 public:
  // Empty: no face, no record, no data, every flag clear.
  CKL_Font();
  // Frees the record. A clone then leaves the borrowed face, data and
  // buffer alone; any other font destroys an embedded face (under the
  // FreeType lock) or hands a shared face back to the font manager, and
  // frees its own buffer.
  ~CKL_Font();
  CKL_Font(const CKL_Font&) = delete;
  CKL_Font& operator=(const CKL_Font&) = delete;

  // Asks the font manager for a substitute face (CKL_FontMgr::FindSubstFont)
  // and takes the font data from the face's stream. True even when no face
  // was found: callers test GetFace(). False only when the record cannot be
  // allocated.
  bool LoadSubst(const CKL_ByteString& face_name, bool is_truetype, KL_DWORD flags, int weight,
                 int italic_angle, int code_page, bool is_vertical = false);
  // Opens face 0 on the caller's bytes, which are not copied and must live
  // as long as the font. False when no face could be opened.
  bool LoadEmbedded(const uint8_t* data, KL_UINT32 size);
  // Opens face 0 over file through a stream record of the font's making.
  // Borrowed: file must live as long as the font; it is not released here.
  bool LoadFile(IKL_FileRead* file);
  // Borrows other's face, data and buffer (other must outlive this font)
  // and copies its record without the three CJK words. False for a null
  // source or when the record cannot be allocated.
  bool LoadClone(const CKL_Font* other);

  // Borrowed: the face, valid while the font (or, for a clone, its source)
  // lives; null when no face could be found.
  FT_Face GetFace() const { return face_; }
  // Borrowed: the substitution record, null for a font with its own program.
  CKL_SubstFont* GetSubstFont() const { return subst_font_.get(); }
  // Gives a font with a program of its own an empty substitution record, so
  // that synthetic weight and slant can be asked of it; the record already
  // there otherwise. Borrowed; null when memory fails.
  CKL_SubstFont* EnsureSubstFont();
  // Borrowed: the bytes the face reads and their count.
  const uint8_t* GetFontData() const { return font_data_; }
  KL_UINT32 GetSize() const { return data_size_; }
  // A buffer in which callers keep a font program that must live as long
  // as the font.
  CKL_BinaryBuf& GetOwnData() { return own_data_; }
  bool IsEmbedded() const { return embedded_; }
  bool IsVertical() const { return vertical_; }
  bool IsClone() const { return clone_; }

  // Metrics in 1/1000 em (raw font units when the face reports 0 units per
  // em); 0, false or empty without a face.
  int GetGlyphWidth(KL_UINT32 glyph_index);
  // Fills left, bottom (in top), right, top (in bottom). False when the
  // glyph cannot be loaded.
  bool GetGlyphBBox(KL_UINT32 glyph_index, KL_RECT& bbox);
  int GetAscent() const;
  int GetDescent() const;
  // x-min, y-min, x-max, y-max in the fields left, top, right, bottom.
  bool GetBBox(KL_RECT& bbox) const;
  int GetHeight() const;
  int GetMaxAdvanceWidth() const;
  int GetUnderlinePos() const;
  int GetUnderlineThickness() const;
  bool IsItalic() const;
  bool IsBold() const;
  // The face is an SFNT (TrueType or OpenType) face.
  bool IsTTFont() const;
  // The same question under the name the dialogs ask it by: false without a
  // face.
  bool IsTrueType() const { return IsTTFont(); }
  // The face's family; without a face, the record's family.
  CKL_ByteString GetFamilyName() const;
  CKL_ByteString GetPsName() const;

  // Sets the multiple-master design coordinates (axis 0 weight, axis 1
  // width) so that the glyph's advance comes near font_width (1/1000 em; 0
  // keeps the default width). Nothing on a face without axes.
  void AdjustMMParams(KL_UINT32 glyph_index, int font_width, int weight);

  // The outline of glyph_index in em units (y up) with the substitution
  // record's slant, multiple-master adjustment (font_width in 1/1000 em,
  // 0: none) and emboldening; figures closed, degenerate last figures
  // dropped. Null without a face, outline points or memory.
  std::unique_ptr<CKL_PathData> LoadGlyphPath(KL_UINT32 glyph_index, int font_width);

  // The five further words copied by LoadClone; other parts may use them.
  KL_UINT32 extra_[5] = {0, 0, 0, 0, 0};

 private:
  struct StreamRecord;
  struct StreamRecordDeleter {
    void operator()(StreamRecord* stream) const;
  };

  int ScaleUnits(long value) const;
  // The scaled advance of the glyph loaded unscaled, 0 when it fails. Runs
  // under the FreeType lock.
  int LoadedAdvance(KL_UINT32 glyph_index);

  FT_Face face_ = nullptr;
  std::unique_ptr<CKL_SubstFont> subst_font_;
  const uint8_t* font_data_ = nullptr;
  KL_UINT32 data_size_ = 0;
  CKL_BinaryBuf own_data_;
  bool embedded_ = false;
  bool vertical_ = false;
  bool clone_ = false;
  // The stream record of LoadFile, released after its face.
  std::unique_ptr<StreamRecord, StreamRecordDeleter> stream_;
};

// Scales a font-unit value to 1/1000 em, truncating toward zero; the raw
// value when units_per_em is 0.
int KL_ScaleFontUnits(long value, int units_per_em);

// Loads a glyph into the face's glyph slot for drawing with FreeType's load
// flags. A hinted load that fails is made again without hinting: FreeType
// refuses every hinted glyph of a font whose hinting program it rejects
// (nested function definitions, say), while the outlines are sound. Returns
// FreeType's error code, 0 on success. The caller holds the FreeType lock.
int KL_LoadGlyphForDrawing(FT_Face face, KL_UINT32 glyph_index, KL_INT32 load_flags);

#endif  // PDF_GRAPHICS_CKL_FONT_H_
