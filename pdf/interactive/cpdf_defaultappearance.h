// CPDF_DefaultAppearance: a default-appearance ("DA") string read and
// rewritten: the font and size ("Tf"), the fill and stroke colours ("g",
// "rg", "k", "G", "RG", "K") and the text matrix ("Tm").
#ifndef PDF_INTERACTIVE_CPDF_DEFAULTAPPEARANCE_H_
#define PDF_INTERACTIVE_CPDF_DEFAULTAPPEARANCE_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/kl_types.h"

class CPDF_DefaultAppearance {
 public:
  // Colour types.
  enum : int { kColorNone = 0, kColorGray = 1, kColorRGB = 2, kColorCMYK = 3 };

  CPDF_DefaultAppearance() = default;
  explicit CPDF_DefaultAppearance(const CKL_ByteString& da) : da_(da) {}

  const CKL_ByteString& GetString() const { return da_; }
  void SetString(const CKL_ByteString& da) { da_ = da; }

  bool HasFont() const;
  // The name, size and "Tf" words as they stand, joined by spaces.
  CKL_ByteString GetFontString() const;
  // The font resource name (without "/", escapes decoded) and the size;
  // empty and 0 without a font.
  void GetFont(CKL_ByteString& name, KL_FLOAT& size) const;
  // Rewrites the DA as the font, then the stroke and fill colours and the
  // matrix that were there; other operators are dropped. An empty name
  // changes nothing.
  void SetFont(const CKL_ByteString& name, KL_FLOAT size);

  bool HasColor(bool stroke = false) const;
  CKL_ByteString GetColorString(bool stroke = false) const;
  // The colour type and its 1, 3 or 4 operands (the rest 0).
  void GetColorComponents(int& type, KL_FLOAT components[4], bool stroke = false) const;
  // The colour as ARGB (channels rounded), type 0 and 0 when there is none.
  void GetColor(KL_DWORD& argb, int& type, bool stroke = false) const;
  // Rewrites the DA as the font, the other kind's colour, this colour (none
  // for an unknown type) and the matrix.
  void SetColor(KL_DWORD argb, int type, bool stroke = false);

  bool HasTextMatrix() const;
  CKL_ByteString GetTextMatrixString() const;
  // The identity without a "Tm".
  CKL_Matrix GetTextMatrix() const;
  void SetTextMatrix(KL_FLOAT a, KL_FLOAT b, KL_FLOAT c, KL_FLOAT d, KL_FLOAT e, KL_FLOAT f);

 private:
  CKL_ByteString da_;
};

#endif  // PDF_INTERACTIVE_CPDF_DEFAULTAPPEARANCE_H_
