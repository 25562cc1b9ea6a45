#include "pdf/page/cpdf_color.h"

#include <cstring>

#include "base/kl_memory.h"
#include "pdf/page/cpdf_colorspace_imp.h"
#include "pdf/page/cpdf_indexedcs.h"

namespace color_detail {

// A fill or stroke index past either end of an indexed space's table (or
// not a number) takes the nearest entry, as an image's samples do; the
// space's own lookup refuses it. A space without entries (hival below 0)
// is left to refuse.
KL_FLOAT NearestIndex(const CPDF_ColorSpace* space, KL_FLOAT index) {
  const KL_INT32 max_index = static_cast<const CPDF_IndexedCS*>(space)->GetMaxIndex();
  if (max_index < 0) return index;
  if (!(index >= 0)) return 0;
  return index > static_cast<KL_FLOAT>(max_index) ? static_cast<KL_FLOAT>(max_index) : index;
}

}  // namespace color_detail

CPDF_Color::~CPDF_Color() { ReleaseBuffer(); }

void CPDF_Color::ReleaseBuffer() {
  KL_Free(buffer_);
  buffer_ = nullptr;
}

void CPDF_Color::SetColorSpace(CPDF_ColorSpace* space) {
  if (space_ == space) {
    if (!buffer_ && space) buffer_ = space->CreateBuf();
    return;
  }
  ReleaseBuffer();
  space_ = space;
  if (!space) return;
  buffer_ = space->CreateBuf();
  space->GetDefaultColor(buffer_);
}

void CPDF_Color::SetValue(const KL_FLOAT* components) {
  if (!buffer_ || IsPattern() || !components) return;
  memcpy(buffer_, components, static_cast<size_t>(space_->CountComponents()) * sizeof(KL_FLOAT));
}

void CPDF_Color::SetPatternValue(CPDF_Pattern* pattern, const KL_FLOAT* components,
                                 KL_INT32 count) {
  if (count > PDF_PatternValue::kMaxComponents) return;
  if (!IsPattern()) {
    CPDF_ColorSpace* stock = CPDF_ColorSpace::SharedDeviceSpace(PDFCS_PATTERN);
    if (!stock) return;
    SetColorSpace(stock);
  }
  if (!buffer_) return;
  auto* value = reinterpret_cast<PDF_PatternValue*>(buffer_);
  value->pattern = pattern;
  value->count = count < 0 ? 0 : count;
  if (components && value->count) {
    memcpy(value->components, components, static_cast<size_t>(value->count) * sizeof(KL_FLOAT));
  }
}

void CPDF_Color::Copy(const CPDF_Color& other) {
  if (this == &other) return;
  ReleaseBuffer();
  space_ = other.space_;
  if (!space_ || !other.buffer_) return;
  buffer_ = space_->CreateBuf();
  if (buffer_) memcpy(buffer_, other.buffer_, static_cast<size_t>(space_->GetBufSize()));
}

bool CPDF_Color::IsEqual(const CPDF_Color& other) const {
  if (space_ != other.space_) return false;
  if (!buffer_ || !other.buffer_) return buffer_ == other.buffer_;
  return memcmp(buffer_, other.buffer_, static_cast<size_t>(space_->GetBufSize())) == 0;
}

bool CPDF_Color::GetRGB(KL_INT32& r, KL_INT32& g, KL_INT32& b) const {
  if (!space_ || !buffer_) return false;
  const KL_FLOAT* values = buffer_;
  const CPDF_ColorSpace* lookup_space = space_;
  if (const PDF_PatternValue* pattern = PatternValue()) {
    values = pattern->components;
    lookup_space = pattern->count > 0 ? space_->GetBaseCS() : nullptr;
  }
  KL_FLOAT index = 0;
  if (lookup_space && lookup_space->GetFamily() == PDFCS_INDEXED) {
    index = color_detail::NearestIndex(lookup_space, values[0]);
    values = &index;
  }
  KL_FLOAT fr = 0, fg = 0, fb = 0;
  if (!space_->ToRGB(values, fr, fg, fb)) return false;
  r = colorspace_imp::TruncateToInt(fr * 255);
  g = colorspace_imp::TruncateToInt(fg * 255);
  b = colorspace_imp::TruncateToInt(fb * 255);
  return true;
}

CPDF_Pattern* CPDF_Color::GetPattern() const {
  const PDF_PatternValue* value = PatternValue();
  return value ? value->pattern : nullptr;
}

CPDF_ColorSpace* CPDF_Color::GetPatternCS() const {
  return IsPattern() ? space_->GetBaseCS() : nullptr;
}

const KL_FLOAT* CPDF_Color::GetPatternColor() const {
  const PDF_PatternValue* value = PatternValue();
  return value && value->count ? value->components : nullptr;
}
