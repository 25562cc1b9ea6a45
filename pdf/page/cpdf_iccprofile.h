// The ICC profile of ICCBased colour spaces: either the sRGB profile itself
// (recognised by its size and description), or a transform to sRGB made by
// the ICC module of the codec set. Profiles are cached per document.
#ifndef PDF_PAGE_CPDF_ICCPROFILE_H_
#define PDF_PAGE_CPDF_ICCPROFILE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_IccModule;
struct CKL_IccTransform;

class CPDF_ICCProfile : public CKL_Object {
 public:
  // The size of the sRGB profile that is taken as sRGB without a transform.
  static constexpr KL_UINT32 kSRGBProfileSize = 3144;

  // A profile of components values per colour over the bytes (borrowed for
  // the call). It is sRGB when it is the 3144-byte profile described as
  // "sRGB IEC61966-2.1" at offset 400 and has 3 components; otherwise, when
  // the registry has an ICC module, it gets that module's transform to sRGB
  // (none when the module refuses the profile).
  CPDF_ICCProfile(const KL_BYTE* data, KL_UINT32 size, KL_INT32 components);
  // Releases the transform through the module that made it.
  ~CPDF_ICCProfile();
  CPDF_ICCProfile(const CPDF_ICCProfile&) = delete;
  CPDF_ICCProfile& operator=(const CPDF_ICCProfile&) = delete;

  bool IsSRGB() const { return srgb_; }
  // Borrowed: the transform, valid while the profile lives; null when there
  // is none.
  CKL_IccTransform* GetTransform() const { return transform_; }
  // Borrowed: the module that made the transform, null without one.
  CKL_IccModule* GetModule() const { return module_; }

 private:
  bool srgb_ = false;
  CKL_IccTransform* transform_ = nullptr;
  CKL_IccModule* module_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_ICCPROFILE_H_
