#include "pdf/page/cpdf_indexedcs.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_colorspace_imp.h"

CPDF_IndexedCS::CPDF_IndexedCS() {
  family_ = PDFCS_INDEXED;
  components_ = 1;
}

CPDF_IndexedCS::~CPDF_IndexedCS() {
  if (owns_base_) Release(base_);
}

KL_BOOL CPDF_IndexedCS::ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                              KL_FLOAT& b) const {
  const KL_INT32 index = colorspace_imp::TruncateToInt(components[0]);
  if (index < 0 || index > max_index_) return false;
  const KL_INT64 start = static_cast<KL_INT64>(base_components_) * index;
  if (start + base_components_ > lookup_.GetLength()) {
    r = g = b = 0;
    return false;
  }
  colorspace_imp::ScratchFloats values(base_components_);
  if (!values.Valid()) return false;
  const auto* bytes = CKL_ByteStringView(lookup_).GetRawPtr() + start;
  for (KL_INT32 i = 0; i < base_components_; ++i) {
    values.get()[i] = comp_ranges_[2 * i] + bytes[i] * comp_ranges_[2 * i + 1] / 255;
  }
  return base_->ToRGB(values.get(), r, g, b);
}

void CPDF_IndexedCS::ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                                     KL_INT32 /*image_width*/, KL_INT32 /*image_height*/,
                                     KL_BOOL /*transform*/) const {
  for (KL_INT32 i = 0; i < pixels; ++i, dest += 3) {
    const KL_FLOAT index = src[i];
    KL_FLOAT r = 0, g = 0, b = 0;
    ToRGB(&index, r, g, b);
    dest[0] = static_cast<KL_BYTE>(b * 255);
    dest[1] = static_cast<KL_BYTE>(g * 255);
    dest[2] = static_cast<KL_BYTE>(r * 255);
  }
}

KL_INT32 CPDF_IndexedCS::AdjustConversionDepth(KL_BOOL raise) {
  return base_->AdjustConversionDepth(raise);
}

KL_BOOL CPDF_IndexedCS::LoadFromArray(CPDF_Document* document, CPDF_Array* array) {
  if (array->GetCount() < 4) return false;
  const CPDF_Object* base = array->GetValue(1);
  if (!base || base == array) return false;
  if (document) {
    base_ = document->GetColorSpace(base, nullptr, load_depth_ + 1);
  } else {
    base_ = Load(nullptr, base, load_depth_ + 1);
    owns_base_ = true;
  }
  if (!base_) return false;
  base_components_ = base_->CountComponents();
  comp_ranges_.assign(2 * static_cast<size_t>(base_components_), 0.0f);
  for (KL_INT32 i = 0; i < base_components_; ++i) {
    KL_FLOAT value = 0, min = 0, max = 0;
    base_->DefaultComponent(i, value, min, max);
    comp_ranges_[2 * i] = min;
    comp_ranges_[2 * i + 1] = max - min;
  }
  max_index_ = array->GetInteger(2);
  const CPDF_Object* lookup = array->GetValue(3);
  if (lookup && lookup->IsString()) {
    lookup_ = lookup->AsString()->GetBytes();
  } else if (lookup && lookup->IsStream()) {
    CPDF_StreamAccessor accessor;
    if (accessor.Load(lookup->AsStream()) && accessor.GetData()) {
      lookup_ = CKL_ByteString(reinterpret_cast<const char*>(accessor.GetData()),
                               static_cast<int>(accessor.GetSize()));
    }
  }
  return true;
}
