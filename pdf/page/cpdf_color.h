// A colour of the graphic states: a colour space and its values, or for the
// Pattern family a pattern with the values of its underlying colour.
#ifndef PDF_PAGE_CPDF_COLOR_H_
#define PDF_PAGE_CPDF_COLOR_H_

#include "base/kl_types.h"
#include "pdf/page/cpdf_colorspace.h"

class CPDF_Color {
 public:
  CPDF_Color() = default;
  // Frees the value buffer.
  ~CPDF_Color();
  CPDF_Color(const CPDF_Color&) = delete;
  CPDF_Color& operator=(const CPDF_Color&) = delete;

  // Borrowed: a stock space or one from a document cache; the colour does
  // not own it. A new space replaces the values by its defaults; the same
  // space without values gets zeroed ones.
  void SetColorSpace(CPDF_ColorSpace* space);
  // Copies one float per component; ignored without values or for Pattern.
  void SetValue(const KL_FLOAT* components);
  // Ignored when count exceeds 16. Switches to the stock Pattern space when
  // the colour has another space, then stores the pattern (borrowed), the
  // count and the components.
  void SetPatternValue(CPDF_Pattern* pattern, const KL_FLOAT* components, KL_INT32 count);
  // The other colour's space and a copy of its values.
  void Copy(const CPDF_Color& other);
  // Same space object and byte-equal values.
  bool IsEqual(const CPDF_Color& other) const;
  // ToRGB of the values (the underlying colour for Pattern), each channel x
  // 255 truncated; an indexed space's index below 0, past hival or not a
  // number takes the nearest entry. False without space or values, or
  // when ToRGB fails.
  bool GetRGB(KL_INT32& r, KL_INT32& g, KL_INT32& b) const;

  bool IsNull() const { return !buffer_; }
  bool IsPattern() const { return space_ && space_->GetFamily() == PDFCS_PATTERN; }
  // Borrowed: the space, null before SetColorSpace.
  CPDF_ColorSpace* GetColorSpace() const { return space_; }
  // Borrowed: the values (one float per component), null without; for
  // Pattern use the pattern accessors.
  const KL_FLOAT* GetBuffer() const { return buffer_; }
  // Pattern colours: the pattern (null otherwise), the Pattern space's base,
  // and the underlying components (null when none were given).
  CPDF_Pattern* GetPattern() const;
  CPDF_ColorSpace* GetPatternCS() const;
  const KL_FLOAT* GetPatternColor() const;

 private:
  void ReleaseBuffer();
  const PDF_PatternValue* PatternValue() const {
    return IsPattern() ? reinterpret_cast<const PDF_PatternValue*>(buffer_) : nullptr;
  }

  CPDF_ColorSpace* space_ = nullptr;
  // From CPDF_ColorSpace::CreateBuf; a PDF_PatternValue for Pattern.
  KL_FLOAT* buffer_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_COLOR_H_
