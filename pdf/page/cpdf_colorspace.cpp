#include "pdf/page/cpdf_colorspace.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_pagemodule.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/page/cpdf_calgraycs.h"
#include "pdf/page/cpdf_calrgbcs.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/cpdf_devicencs.h"
#include "pdf/page/cpdf_iccbasedcs.h"
#include "pdf/page/cpdf_iccprofile.h"
#include "pdf/page/cpdf_indexedcs.h"
#include "pdf/page/cpdf_labcs.h"
#include "pdf/page/cpdf_patterncs.h"
#include "pdf/page/cpdf_separationcs.h"

namespace colorspace_detail {

// The first four bytes of a name, big-endian, zero-padded.
constexpr KL_UINT32 FamilyWord(const char* name) {
  KL_UINT32 word = 0;
  for (int i = 0; i < 4; ++i) {
    word <<= 8;
    if (*name) word |= static_cast<KL_BYTE>(*name++);
  }
  return word;
}

KL_UINT32 FamilyWord(const CKL_ByteString& name) {
  KL_UINT32 word = 0;
  for (int i = 0; i < 4; ++i) {
    word = (word << 8) | (i < name.GetLength() ? static_cast<KL_BYTE>(name[i]) : 0);
  }
  return word;
}

CPDF_ColorSpace* NewOfFamilyWord(KL_UINT32 word) {
  switch (word) {
    case FamilyWord("CalG"):
      return new CPDF_CalGrayCS;
    case FamilyWord("CalR"):
      return new CPDF_CalRGBCS;
    case FamilyWord("Devi"):
      return new CPDF_DeviceNCS;
    case FamilyWord("I"):
    case FamilyWord("Inde"):
      return new CPDF_IndexedCS;
    case FamilyWord("ICCB"):
      return new CPDF_ICCBasedCS;
    case FamilyWord("Lab"):
      return new CPDF_LabCS;
    case FamilyWord("Patt"):
      return new CPDF_PatternCS;
    case FamilyWord("Sepa"):
      return new CPDF_SeparationCS;
    default:
      return nullptr;
  }
}

// The sRGB transfer function.
double SRGBEncode(double v) {
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The gamma tables: steps of 1/1023 below 192/1023, of 1/255 from 48/255.
struct GammaTables {
  KL_BYTE fine[192];
  KL_BYTE coarse[256];
  GammaTables() {
    for (int i = 0; i < 192; ++i)
      fine[i] = static_cast<KL_BYTE>(KL_Round(255 * SRGBEncode(i / 1023.0)));
    for (int j = 0; j < 256; ++j)
      coarse[j] = static_cast<KL_BYTE>(KL_Round(255 * SRGBEncode(j / 255.0)));
  }
};

KL_FLOAT GammaEncode(KL_FLOAT v) {
  static const GammaTables tables;
  const int i = static_cast<int>(colorspace_imp::Clamp01(v) * 1023);
  return (i < 192 ? tables.fine[i] : tables.coarse[i / 4]) / 255.0f;
}

}  // namespace colorspace_detail

CPDF_ColorSpace* CPDF_ColorSpace::Load(CPDF_Document* document, const CPDF_Object* object,
                                       int depth) {
  if (!object || depth > kMaxLoadDepth) return nullptr;
  object = object->Resolve();
  if (!object) return nullptr;
  if (const CPDF_Name* name = object->AsName()) return LoadByName(name->GetName());
  CPDF_Array* array = const_cast<CPDF_Object*>(object)->AsArray();
  if (!array || array->GetCount() == 0) return nullptr;
  const CPDF_Object* first = array->GetValue(0);
  if (!first || !first->IsName()) return nullptr;
  const CKL_ByteString& family = first->AsName()->GetName();
  if (array->GetCount() == 1) return LoadByName(family);
  CPDF_ColorSpace* space =
      colorspace_detail::NewOfFamilyWord(colorspace_detail::FamilyWord(family));
  if (!space) return nullptr;
  space->array_ = array;
  space->load_depth_ = depth;
  bool loaded = false;
  try {
    loaded = space->LoadFromArray(document, array);
  } catch (const std::bad_alloc&) {
    loaded = false;
  }
  if (!loaded) {
    delete space;
    return nullptr;
  }
  return space;
}

CPDF_ColorSpace* CPDF_ColorSpace::LoadByName(const CKL_ByteStringView& name) {
  if (name == "DeviceRGB" || name == "RGB") return SharedDeviceSpace(PDFCS_DEVICERGB);
  if (name == "DeviceGray" || name == "G") return SharedDeviceSpace(PDFCS_DEVICEGRAY);
  if (name == "DeviceCMYK" || name == "CMYK") return SharedDeviceSpace(PDFCS_DEVICECMYK);
  if (name == "Pattern") return SharedDeviceSpace(PDFCS_PATTERN);
  return nullptr;
}

CPDF_ColorSpace* CPDF_ColorSpace::SharedDeviceSpace(KL_INT32 family) {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CPDF_PageModule* module = registry ? registry->GetPageModule() : nullptr;
  return module ? module->GetStockColorSpace(family) : nullptr;
}

void CPDF_ColorSpace::Release(CPDF_ColorSpace* space) {
  if (!space) return;
  const KL_INT32 family = space->GetFamily();
  if ((family == PDFCS_DEVICEGRAY || family == PDFCS_DEVICERGB || family == PDFCS_DEVICECMYK ||
       family == PDFCS_PATTERN) &&
      SharedDeviceSpace(family) == space) {
    return;
  }
  delete space;
}

KL_INT32 CPDF_ColorSpace::GetBufSize() const {
  if (family_ == PDFCS_PATTERN) return static_cast<KL_INT32>(sizeof(PDF_PatternValue));
  return components_ * static_cast<KL_INT32>(sizeof(KL_FLOAT));
}

KL_FLOAT* CPDF_ColorSpace::CreateBuf() const {
  const KL_INT32 size = GetBufSize();
  if (size <= 0) return nullptr;
  auto* buffer = static_cast<KL_FLOAT*>(KL_Alloc(static_cast<size_t>(size)));
  if (buffer) memset(buffer, 0, static_cast<size_t>(size));
  return buffer;
}

void CPDF_ColorSpace::GetDefaultColor(KL_FLOAT* buffer) const {
  if (!buffer || family_ == PDFCS_PATTERN) return;
  for (KL_INT32 i = 0; i < components_; ++i) {
    KL_FLOAT min = 0, max = 0;
    DefaultComponent(i, buffer[i], min, max);
  }
}

bool CPDF_ColorSpace::IsSRGB() const {
  if (family_ == PDFCS_DEVICERGB) return true;
  if (family_ != PDFCS_ICCBASED) return false;
  const CPDF_ICCProfile* profile = static_cast<const CPDF_ICCBasedCS*>(this)->GetProfile();
  return profile && profile->IsSRGB();
}

bool CPDF_ColorSpace::GetCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                              KL_FLOAT& k) const {
  if (ToCMYK(components, c, m, y, k)) return true;
  KL_FLOAT r = 0, g = 0, b = 0;
  if (!ToRGB(components, r, g, b)) return false;
  PDF_RGBToCMYKNaive(r, g, b, c, m, y, k);
  return true;
}

bool CPDF_ColorSpace::SetCMYK(KL_FLOAT* components, KL_FLOAT c, KL_FLOAT m, KL_FLOAT y,
                              KL_FLOAT k) const {
  if (FromCMYK(components, c, m, y, k)) return true;
  KL_FLOAT r = 0, g = 0, b = 0;
  KL_CmykToRgbFloat(c, m, y, k, r, g, b);
  return FromRGB(components, r, g, b);
}

void PDF_XYZToSRGB(KL_FLOAT x, KL_FLOAT y, KL_FLOAT z, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b) {
  using colorspace_detail::GammaEncode;
  r = GammaEncode(3.241f * x - 1.5374f * y - 0.4986f * z);
  g = GammaEncode(-0.9692f * x + 1.876f * y + 0.0416f * z);
  b = GammaEncode(0.0556f * x - 0.204f * y + 1.057f * z);
}

void PDF_RGBToCMYKNaive(KL_FLOAT r, KL_FLOAT g, KL_FLOAT b, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                        KL_FLOAT& k) {
  c = 1.0f - r;
  m = 1.0f - g;
  y = 1.0f - b;
  k = std::min(c, std::min(m, y));
}

void PDF_SwapRGBOrder(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels) {
  for (KL_INT32 i = 0; i < pixels; ++i, src += 3, dest += 3) {
    const KL_BYTE r = src[0], g = src[1], b = src[2];
    dest[0] = b;
    dest[1] = g;
    dest[2] = r;
  }
}

void CPDF_ColorSpace::DefaultComponent(KL_INT32 /*index*/, KL_FLOAT& value, KL_FLOAT& min,
                                       KL_FLOAT& max) const {
  value = 0;
  min = 0;
  max = 1;
}

KL_BOOL CPDF_ColorSpace::FromRGB(KL_FLOAT* /*components*/, KL_FLOAT /*r*/, KL_FLOAT /*g*/,
                                 KL_FLOAT /*b*/) const {
  return false;
}

void CPDF_ColorSpace::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                      KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                      KL_BOOL /*transform*/) const {
  if (components_ <= 0 || pixels <= 0) return;
  constexpr KL_INT32 kStackComponents = 16;
  KL_FLOAT stack_values[kStackComponents];
  std::unique_ptr<KL_FLOAT, KL_FreeDeleter> heap_values;
  KL_FLOAT* values = stack_values;
  if (components_ > kStackComponents) {
    heap_values.reset(KL_AllocN<KL_FLOAT>(components_));
    if (!heap_values) return;
    values = heap_values.get();
  }
  for (KL_INT32 i = 0; i < pixels; ++i, src += components_, dest += 3) {
    for (KL_INT32 j = 0; j < components_; ++j) values[j] = src[j] / 255.0f;
    KL_FLOAT r = 0, g = 0, b = 0;
    ToRGB(values, r, g, b);
    dest[0] = static_cast<KL_BYTE>(b * 255);
    dest[1] = static_cast<KL_BYTE>(g * 255);
    dest[2] = static_cast<KL_BYTE>(r * 255);
  }
}

KL_INT32 CPDF_ColorSpace::AdjustConversionDepth(KL_BOOL raise) {
  if (raise) return ++conversion_depth_;
  if (conversion_depth_ > 0) --conversion_depth_;
  return conversion_depth_;
}

CPDF_ColorSpace::~CPDF_ColorSpace() = default;

KL_BOOL CPDF_ColorSpace::LoadFromArray(CPDF_Document* /*document*/, CPDF_Array* /*array*/) {
  return true;
}

KL_BOOL CPDF_ColorSpace::ToCMYK(const KL_FLOAT* /*components*/, KL_FLOAT& /*c*/, KL_FLOAT& /*m*/,
                                KL_FLOAT& /*y*/, KL_FLOAT& /*k*/) const {
  return false;
}

KL_BOOL CPDF_ColorSpace::FromCMYK(KL_FLOAT* /*components*/, KL_FLOAT /*c*/, KL_FLOAT /*m*/,
                                  KL_FLOAT /*y*/, KL_FLOAT /*k*/) const {
  return false;
}
