#include "pdf/page/cpdf_iccprofile.h"

#include <cstring>

#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace iccprofile_detail {

constexpr char kSRGBDescription[] = "sRGB IEC61966-2.1";
constexpr KL_UINT32 kDescriptionOffset = 400;

}  // namespace iccprofile_detail

CPDF_ICCProfile::CPDF_ICCProfile(const KL_BYTE* data, KL_UINT32 size, KL_INT32 components) {
  using namespace iccprofile_detail;
  // Taken as sRGB only with three components, so that conversions never
  // read three values from a shorter colour.
  if (data && size == kSRGBProfileSize && components == 3 &&
      memcmp(data + kDescriptionOffset, kSRGBDescription, sizeof(kSRGBDescription) - 1) == 0) {
    srgb_ = true;
    return;
  }
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_IccModule* module = registry ? registry->IccModule() : nullptr;
  if (!module || !data || !size) return;
  transform_ = module->CreateTransform_sRGB(data, size, components, 0, 0);
  if (transform_) module_ = module;
}

CPDF_ICCProfile::~CPDF_ICCProfile() {
  if (transform_) module_->DestroyTransform(transform_);
}
