// The positioned-glyph records of a text run: one per character code (kerning
// markers left out) with its glyph, origin, width for fonts without program
// and the adjustment of vertical CID glyphs.
#ifndef PDF_PAGE_RENDER_CPDF_CHARPOSLIST_H_
#define PDF_PAGE_RENDER_CPDF_CHARPOSLIST_H_

#include <memory>

#include "base/kl_types.h"
#include "pdf/graphics/ckl_textcharpos.h"

class CPDF_Font;

class CPDF_CharPosList {
 public:
  CPDF_CharPosList();
  ~CPDF_CharPosList();
  CPDF_CharPosList(const CPDF_CharPosList&) = delete;
  CPDF_CharPosList& operator=(const CPDF_CharPosList&) = delete;

  // Fills a record for every code of the count that is not a marker.
  // positions holds count - 1 offsets along the line (the origin of code i
  // is positions[i - 1]); with count 1 it may be null. False when memory
  // runs out or without font.
  bool Load(KL_INT32 count, const KL_DWORD* codes, const KL_FLOAT* positions, CPDF_Font* font,
            KL_FLOAT font_size);

  const CKL_TextCharPos* GetChars() const { return chars_.get(); }
  KL_INT32 GetCount() const { return count_; }

 private:
  std::unique_ptr<CKL_TextCharPos[]> chars_;
  KL_INT32 count_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_CHARPOSLIST_H_
