// Indexed: one component, an index into a lookup table of colours of the
// base space.
#ifndef PDF_PAGE_CPDF_INDEXEDCS_H_
#define PDF_PAGE_CPDF_INDEXEDCS_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "pdf/page/cpdf_colorspace.h"

class CPDF_IndexedCS final : public CPDF_ColorSpace {
 public:
  CPDF_IndexedCS();
  ~CPDF_IndexedCS() override;

  // The index is the component truncated toward zero. Below 0 or above
  // hival: false, outputs untouched. A lookup shorter than the base count x
  // (index + 1) bytes: black, false. Otherwise base component i = min_i +
  // byte x (max_i - min_i) / 255, converted by the base.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // Each byte is the index itself.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  CPDF_ColorSpace* GetBaseCS() const override { return base_; }
  // Passes the change on to the base.
  KL_INT32 AdjustConversionDepth(KL_BOOL raise) override;
  // Needs 4 elements; the base (element 1, not the array itself) comes
  // from the document's cache; hival is element 2; the lookup element 3, a
  // string or a stream's decoded data.
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;

  KL_INT32 GetMaxIndex() const { return max_index_; }
  const CKL_ByteString& GetLookupTable() const { return lookup_; }

 private:
  // Borrowed from the document's colour-space cache (owned when loaded
  // without a document).
  CPDF_ColorSpace* base_ = nullptr;
  bool owns_base_ = false;
  KL_INT32 base_components_ = 0;
  // Per base component: min and max - min.
  std::vector<KL_FLOAT> comp_ranges_;
  KL_INT32 max_index_ = 0;
  CKL_ByteString lookup_;
};

#endif  // PDF_PAGE_CPDF_INDEXEDCS_H_
