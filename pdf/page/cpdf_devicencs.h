// DeviceN: N colourants, converted by the tint transform into the alternate
// space.
#ifndef PDF_PAGE_CPDF_DEVICENCS_H_
#define PDF_PAGE_CPDF_DEVICENCS_H_

#include <memory>

#include "pdf/page/cpdf_colorspace.h"

class CPDF_Function;

class CPDF_DeviceNCS final : public CPDF_ColorSpace {
 public:
  CPDF_DeviceNCS();
  ~CPDF_DeviceNCS() override;

  // The function's results (zero-filled up to the alternate's count)
  // converted by the alternate; false when the call fails or gives nothing.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // Passes the change on to the alternate.
  KL_INT32 AdjustConversionDepth(KL_BOOL raise) override;
  // Element 1 must be an array (its size is N); succeeds only with both an
  // alternate (element 2, not the array itself) and a function (element 3).
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

  CPDF_ColorSpace* GetAlternate() const { return alternate_; }
  const CPDF_Function* GetFunction() const { return function_.get(); }

 private:
  CPDF_ColorSpace* alternate_ = nullptr;
  std::unique_ptr<CPDF_Function> function_;
};

#endif  // PDF_PAGE_CPDF_DEVICENCS_H_
