#include "xfa/widgets/graphics/ckl_shading.h"

#include "xfa/widgets/graphics/kl_graphicstypes.h"

CKL_Shading::~CKL_Shading() { type_ = kNone; }

KL_INT32 CKL_Shading::CreateAxial(const CKL_PointF& begin, const CKL_PointF& end,
                                  KL_BOOL extend_begin, KL_BOOL extend_end, KL_UINT32 begin_argb,
                                  KL_UINT32 end_argb) {
  if (type_ != kNone) return KL_GRAPHICS_WRONG_STATE;
  type_ = kAxial;
  begin_ = begin;
  end_ = end;
  extend_begin_ = extend_begin;
  extend_end_ = extend_end;
  begin_argb_ = begin_argb;
  end_argb_ = end_argb;
  FillTable();
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Shading::CreateRadial(const CKL_PointF& begin, const CKL_PointF& end,
                                   KL_FLOAT begin_radius, KL_FLOAT end_radius, KL_BOOL extend_begin,
                                   KL_BOOL extend_end, KL_UINT32 begin_argb, KL_UINT32 end_argb) {
  if (type_ != kNone) return KL_GRAPHICS_WRONG_STATE;
  type_ = kRadial;
  begin_ = begin;
  end_ = end;
  begin_radius_ = begin_radius;
  end_radius_ = end_radius;
  extend_begin_ = extend_begin;
  extend_end_ = extend_end;
  begin_argb_ = begin_argb;
  end_argb_ = end_argb;
  FillTable();
  return KL_GRAPHICS_OK;
}

void CKL_Shading::FillTable() {
  // The step is a truncated share of 1/255 per entry, so entry 1 of black
  // to white is 0x010101 and entry 128 is 0x808080.
  constexpr double kOneIn255 = 0.00392156862745098;
  for (KL_INT32 i = 0; i < kTableSize; ++i) {
    KL_UINT32 entry = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int from = static_cast<int>((begin_argb_ >> shift) & 0xFF);
      const int to = static_cast<int>((end_argb_ >> shift) & 0xFF);
      const int channel = from + static_cast<int>(i * (to - from) * kOneIn255);
      entry |= static_cast<KL_UINT32>(channel & 0xFF) << shift;
    }
    table_[i] = entry;
  }
}
