// The text-state record and its holder.
#ifndef PDF_PAGE_CPDF_TEXTSTATE_H_
#define PDF_PAGE_CPDF_TEXTSTATE_H_

#include "base/kl_types.h"
#include "pdf/page/cpdf_countedref.h"
#include "pdf/page/cpdf_fontholder.h"

class CPDF_TextStateParams {
 public:
  // No font, size 1, no spacing, identity matrices, render mode 0.
  CPDF_TextStateParams() = default;
  void CopyFrom(const CPDF_TextStateParams& src) { *this = src; }

  // |size x sqrt(a^2 + b^2)| and |size x sqrt(c^2 + d^2)|.
  KL_FLOAT HorizontalFontSize() const;
  KL_FLOAT VerticalFontSize() const;
  // atan2(b, a), and that plus atan2(c, d), in radians.
  KL_FLOAT BaselineAngle() const;
  KL_FLOAT ShearAngle() const;

  // From the document's font cache (or a stock font), held while the
  // state names it.
  CPDF_FontHolder font_;
  KL_FLOAT font_size_ = 1;
  KL_FLOAT char_space_ = 0;
  KL_FLOAT word_space_ = 0;
  // a, c, b, d.
  KL_FLOAT matrix_[4] = {1, 0, 0, 1};
  KL_INT32 render_mode_ = 0;
  // The CTM's 2x2 part when the text was shown, a, c, b, d.
  KL_FLOAT ctm_[4] = {1, 0, 0, 1};
};

class CPDF_TextState : public CPDF_CountedRef<CPDF_TextStateParams> {
 public:
  CPDF_Font* GetFont() const { return GetObject() ? GetObject()->font_ : nullptr; }
  KL_FLOAT GetFontSize() const { return GetObject() ? GetObject()->font_size_ : 1; }
};

#endif  // PDF_PAGE_CPDF_TEXTSTATE_H_
