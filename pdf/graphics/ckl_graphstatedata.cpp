#include "pdf/graphics/ckl_graphstatedata.h"

#include <cmath>
#include <cstring>

CKL_GraphStateData::CKL_GraphStateData() = default;

CKL_GraphStateData::CKL_GraphStateData(const CKL_GraphStateData& src) { Copy(src); }

CKL_GraphStateData::~CKL_GraphStateData() { KL_Free(dash_array_); }

void CKL_GraphStateData::Copy(const CKL_GraphStateData& src) {
  if (&src == this) return;
  line_cap_ = src.line_cap_;
  dash_phase_ = src.dash_phase_;
  line_join_ = src.line_join_;
  miter_limit_ = src.miter_limit_;
  line_width_ = src.line_width_;
  if (SetDashCount(src.dash_count_) && dash_count_ > 0)
    std::memcpy(dash_array_, src.dash_array_, sizeof(KL_FLOAT) * dash_count_);
}

bool CKL_GraphStateData::SetDashCount(KL_INT32 n) {
  KL_Free(dash_array_);
  dash_array_ = nullptr;
  dash_count_ = 0;
  if (n <= 0) return true;
  dash_array_ = KL_AllocN<KL_FLOAT>(n);
  if (!dash_array_) return false;
  dash_count_ = n;
  return true;
}

KL_FLOAT CKL_GraphStateData::GetStrokeMiterLimit() const {
  if (std::isnan(miter_limit_)) return kDefaultMiterLimit;
  if (!(miter_limit_ >= 1)) return 1;
  if (std::isinf(miter_limit_)) return kUnlimitedMiterLimit;
  return miter_limit_;
}
