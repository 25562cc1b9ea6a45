// ICCBased: N components described by an ICC profile, converted through the
// profile's transform to sRGB, or through the alternate space when there is
// no transform.
#ifndef PDF_PAGE_CPDF_ICCBASEDCS_H_
#define PDF_PAGE_CPDF_ICCBASEDCS_H_

#include <memory>
#include <mutex>
#include <vector>

#include "pdf/page/cpdf_colorspace.h"

class CPDF_ICCProfile;

class CPDF_ICCBasedCS final : public CPDF_ColorSpace {
 public:
  // Image rows of images with fewer pixels than this times 52^N are
  // translated directly instead of through the 52^N table.
  static constexpr double kTableMinPixelsPerEntry = 1.5;
  // Table levels per component: the bytes divided by 5.
  static constexpr KL_INT32 kTableLevels = 52;

  CPDF_ICCBasedCS();
  ~CPDF_ICCBasedCS() override;

  // sRGB profile: the values as they are; with a transform, the ICC module
  // translates them; otherwise the alternate's conversion (black without
  // one). Always true.
  KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) const override;
  // sRGB profile: the byte order reversed. With a transform: rows of images
  // with up to 3 components and at least 1.5 x 52^N pixels go through a
  // table of 52^N translated colours built on first use (pixel bytes / 5
  // pick the entry); other rows are translated directly. Otherwise the
  // alternate converts the row without the transform flag.
  void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels, KL_INT32 image_width,
                       KL_INT32 image_height, KL_BOOL transform) const override;
  // Passes the change on to the alternate, when there is one.
  KL_INT32 AdjustConversionDepth(KL_BOOL raise) override;
  // Element 1 must be a stream with N in 1..65536 whose profile the
  // document's cache makes. Without a transform the alternate is Alternate
  // when it loads with N components, else the stock space by N (3 RGB, 4
  // CMYK, others gray).
  KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array) override;
  // With 4 components the values are copied.
  KL_BOOL ToCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                 KL_FLOAT& k) const override;

  // Borrowed: the profile, valid while the space lives.
  const CPDF_ICCProfile* GetProfile() const { return profile_; }
  // Borrowed: the alternate space, null when the profile has a transform.
  CPDF_ColorSpace* GetAlternate() const { return alternate_; }
  // Whether the 52^N table has been built.
  bool HasTable() const { return !table_.empty(); }

 private:
  void BuildTable() const;

  CPDF_ICCProfile* profile_ = nullptr;
  // A profile of its own when there is no document cache.
  std::unique_ptr<CPDF_ICCProfile> owned_profile_;
  CPDF_ColorSpace* alternate_ = nullptr;
  bool owns_alternate_ = false;
  std::vector<KL_FLOAT> ranges_;
  // 52^N blue, green, red entries; built once, then only read, by whichever
  // thread converts first.
  mutable std::once_flag table_once_;
  mutable std::vector<KL_BYTE> table_;
};

#endif  // PDF_PAGE_CPDF_ICCBASEDCS_H_
