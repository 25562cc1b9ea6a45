// Type 3 fonts: each glyph is drawn by a content stream (a character
// procedure), parsed on first use into a CPDF_Type3Char that holds the
// glyph as a form with its width and box.
#ifndef PDF_PAGE_CPDF_TYPE3FONT_H_
#define PDF_PAGE_CPDF_TYPE3FONT_H_

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "base/ckl_matrix.h"
#include "pdf/page/cpdf_simplefont.h"

class CPDF_Type3Char;

class CPDF_Type3Font final : public CPDF_SimpleFont {
 public:
  // Glyph procedures nested deeper than this (text in a Type 3 font inside
  // a glyph procedure) give no record.
  static constexpr KL_INT32 kMaxLevel = 3;

  CPDF_Type3Font();
  // Destroys every record with its form and bitmap.
  ~CPDF_Type3Font() override;

  // FontMatrix, FontBBox, Widths, CharProcs and Encoding; always true.
  bool LoadFontDict() override;
  // The Widths value when non-zero, else the record's width, else 0.
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32 level) override;
  // The record's box, else all zero.
  void CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32 level) override;
  KL_INT32 GlyphFileWidth(KL_DWORD code) override { return CodeAdvance(code, 0); }

  // Borrowed: the code's record, its procedure parsed on first use; null
  // beyond kMaxLevel, without a name or procedure (not cached), and for a
  // code whose procedure is being parsed (a procedure showing its own
  // glyph). Valid while the font lives.
  CPDF_Type3Char* LoadChar(KL_DWORD code, KL_INT32 level);

  // The resources glyph procedures use when the font has none (borrowed;
  // the resources of the content that last selected the font).
  void SetPageResources(CPDF_Dictionary* resources) { page_resources_ = resources; }
  const CKL_Matrix& GetFontMatrix() const { return font_matrix_; }
  CPDF_Dictionary* GetCharProcs() const { return char_procs_; }

 protected:
  // A Type 3 font has no glyph table.
  void BuildGlyphTable() override {}

 private:
  KL_INT32 char_widths_[256] = {};
  CPDF_Dictionary* char_procs_ = nullptr;
  CPDF_Dictionary* resources_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  CKL_Matrix font_matrix_;
  std::map<KL_DWORD, std::unique_ptr<CPDF_Type3Char>> chars_;
  // Codes whose procedures are being parsed.
  std::set<KL_DWORD> loading_;
  // Glyphs load while text is measured, possibly on several threads; the
  // same thread may come back through a nested procedure.
  std::recursive_mutex lock_;
};

#endif  // PDF_PAGE_CPDF_TYPE3FONT_H_
