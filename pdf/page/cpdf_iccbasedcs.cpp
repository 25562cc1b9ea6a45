#include "pdf/page/cpdf_iccbasedcs.h"

#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_iccprofile.h"

namespace iccbasedcs_detail {

constexpr KL_INT32 kMaxComponents = 65536;

KL_INT32 StockFamilyFor(KL_INT32 components) {
  return components == 3 ? PDFCS_DEVICERGB : components == 4 ? PDFCS_DEVICECMYK : PDFCS_DEVICEGRAY;
}

}  // namespace iccbasedcs_detail

CPDF_ICCBasedCS::CPDF_ICCBasedCS() { family_ = PDFCS_ICCBASED; }

CPDF_ICCBasedCS::~CPDF_ICCBasedCS() {
  if (owns_alternate_) Release(alternate_);
}

KL_BOOL CPDF_ICCBasedCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                               KL_FLOAT& b) const {
  if (profile_->IsSRGB()) {
    r = components[0];
    g = components[1];
    b = components[2];
  } else if (CKL_IccTransform* transform = profile_->GetTransform()) {
    KL_FLOAT rgb[3] = {0, 0, 0};
    profile_->GetModule()->TranslateColor(transform, components, rgb);
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
  } else if (alternate_) {
    alternate_->ToRGB(components, r, g, b);
  } else {
    r = g = b = 0;
  }
  return true;
}

void CPDF_ICCBasedCS::BuildTable() const {
  KL_INT32 entries = 1;
  for (KL_INT32 i = 0; i < components_; ++i) entries *= kTableLevels;
  std::vector<KL_BYTE> src(static_cast<size_t>(entries) * components_);
  for (KL_INT32 i = 0; i < entries; ++i) {
    KL_INT32 rest = i;
    for (KL_INT32 c = components_ - 1; c >= 0; --c) {
      src[static_cast<size_t>(i) * components_ + c] = static_cast<KL_BYTE>(rest % kTableLevels * 5);
      rest /= kTableLevels;
    }
  }
  std::vector<KL_BYTE> table(static_cast<size_t>(entries) * 3);
  profile_->GetModule()->TranslateScanline(profile_->GetTransform(), table.data(), src.data(),
                                           entries);
  table_ = std::move(table);
}

void CPDF_ICCBasedCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                      KL_INT32 image_width, KL_INT32 image_height,
                                      KL_BOOL /*transform*/) const {
  if (profile_->IsSRGB()) {
    PDF_SwapRGBOrder(dest, src, pixels);
    return;
  }
  CKL_IccTransform* transform = profile_->GetTransform();
  if (!transform) {
    if (alternate_) {
      alternate_->ConvertImageRow(dest, src, pixels, image_width, image_height, false);
    } else {
      std::fill(dest, dest + static_cast<size_t>(std::max(pixels, 0)) * 3, 0);
    }
    return;
  }
  bool use_table = components_ <= 3;
  if (use_table) {
    double entries = 1;
    for (KL_INT32 i = 0; i < components_; ++i) entries *= kTableLevels;
    use_table =
        static_cast<double>(image_width) * image_height >= kTableMinPixelsPerEntry * entries;
  }
  if (!use_table) {
    profile_->GetModule()->TranslateScanline(transform, dest, src, pixels);
    return;
  }
  try {
    std::call_once(table_once_, [this] { BuildTable(); });
  } catch (const std::bad_alloc&) {
  }
  if (table_.empty()) {
    profile_->GetModule()->TranslateScanline(transform, dest, src, pixels);
    return;
  }
  for (KL_INT32 i = 0; i < pixels; ++i, src += components_, dest += 3) {
    KL_INT32 index = 0;
    for (KL_INT32 c = 0; c < components_; ++c) index = index * kTableLevels + src[c] / 5;
    const KL_BYTE* entry = &table_[static_cast<size_t>(index) * 3];
    dest[0] = entry[0];
    dest[1] = entry[1];
    dest[2] = entry[2];
  }
}

KL_INT32 CPDF_ICCBasedCS::AdjustConversionDepth(KL_BOOL raise) {
  if (alternate_) return alternate_->AdjustConversionDepth(raise);
  return CPDF_ColorSpace::AdjustConversionDepth(raise);
}

KL_BOOL CPDF_ICCBasedCS::LoadFromArray(CPDF_Document* document, CPDF_Array* array) {
  using namespace iccbasedcs_detail;
  const CPDF_Stream* stream = array->GetStream(1);
  if (!stream || !stream->GetDict()) return false;
  const CPDF_Dictionary* dict = stream->GetDict();
  // N = 0 would let the one-component alternates read past the colour.
  const KL_INT32 n = dict->GetInteger("N");
  if (n < 1 || n > kMaxComponents) return false;
  components_ = n;
  if (document) {
    profile_ = document->GetIccProfile(stream, n);
  } else {
    CPDF_StreamAccessor accessor;
    accessor.Load(stream);
    owned_profile_.reset(new CPDF_ICCProfile(accessor.GetData(), accessor.GetSize(), n));
    profile_ = owned_profile_.get();
  }
  if (!profile_) return false;
  ranges_.assign(2 * static_cast<size_t>(n), 0.0f);
  const CPDF_Array* range = dict->GetArray("Range");
  for (KL_INT32 i = 0; i < 2 * n; ++i) {
    ranges_[i] = range && i < range->GetCount() ? range->GetNumber(i) : (i % 2 ? 1.0f : 0.0f);
  }
  if (profile_->GetTransform()) return true;
  if (const CPDF_Object* alternate = dict->GetValue("Alternate")) {
    CPDF_ColorSpace* space = Load(document, alternate, load_depth_ + 1);
    // An alternate of another component count would read past each colour
    // or pixel; the stock space by N stands in for it.
    if (space && space->CountComponents() == n) {
      alternate_ = space;
      owns_alternate_ = true;
      return true;
    }
    Release(space);
  }
  alternate_ = SharedDeviceSpace(StockFamilyFor(n));
  return true;
}

KL_BOOL CPDF_ICCBasedCS::ToCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                                KL_FLOAT& k) const {
  if (components_ != 4) return false;
  c = components[0];
  m = components[1];
  y = components[2];
  k = components[3];
  return true;
}
