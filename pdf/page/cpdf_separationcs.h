// Separation: one tint of a colourant, converted by the tint transform into
// the alternate space.
#ifndef PDF_PAGE_CPDF_SEPARATIONCS_H_
#define PDF_PAGE_CPDF_SEPARATIONCS_H_

#include <memory>

#include "pdf/page/cpdf_colorspace.h"

class CPDF_Function;

class CPDF_SeparationCS final : public CPDF_ColorSpace {
 public:
  CPDF_SeparationCS();
  ~CPDF_SeparationCS() override;

  // None: false, no output. With a function: its results (zero-filled up to
  // the alternate's count) converted by the alternate; false without
  // output when the call fails or gives nothing, black and false without
  // alternate. Without function every alternate component is the tint;
  // false without alternate.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // Passes the change on to the alternate.
  KL_INT32 AdjustConversionDepth(KL_BOOL raise) override;
  // Colourant "None" loads at once. Otherwise the alternate (element 2,
  // not the array itself) and the function (element 3 unless absent or a
  // name) are loaded when they can be; the load succeeds without them.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

  bool IsNone() const { return none_; }
  CPDF_ColorSpace* GetAlternate() const { return alternate_; }
  const CPDF_Function* GetFunction() const { return function_.get(); }

 private:
  bool none_ = false;
  CPDF_ColorSpace* alternate_ = nullptr;
  std::unique_ptr<CPDF_Function> function_;
};

#endif  // PDF_PAGE_CPDF_SEPARATIONCS_H_
