#include "pdf/graphics/ckl_clipregion.h"

#include <cstring>

namespace clipregion_detail {

inline bool IsEmpty(const KL_RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline bool SameRect(const KL_RECT& a, const KL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Returns a new shared 0x108 bitmap of rect's size, or an empty reference.
CKL_SharedBitmapRef NewMask(const KL_RECT& rect) {
  CKL_SharedBitmapRef mask(CKL_SharedBitmap::New());
  if (!mask || !mask->Create(rect.right - rect.left, rect.bottom - rect.top, KL_DIB_8bppMask))
    return CKL_SharedBitmapRef();
  return mask;
}

}  // namespace clipregion_detail

CKL_ClipRegion::CKL_ClipRegion(KL_INT32 width, KL_INT32 height) : box_{0, 0, width, height} {}

CKL_ClipRegion::CKL_ClipRegion(const KL_RECT& rect) : box_(rect) {}

CKL_ClipRegion::CKL_ClipRegion(const CKL_ClipRegion& src)
    : type_(src.type_), box_(src.box_), mask_(src.mask_) {}

CKL_ClipRegion::~CKL_ClipRegion() = default;

void CKL_ClipRegion::Reset(const KL_RECT& rect) {
  type_ = RectI;
  box_ = rect;
  mask_.Reset();
}

void CKL_ClipRegion::MakeEmpty() {
  type_ = RectI;
  box_ = KL_RECT();
  mask_.Reset();
}

void CKL_ClipRegion::IntersectRect(const KL_RECT& rect) {
  if (type_ == RectI) {
    box_.Intersect(rect);
    return;
  }
  // The mask is held while it is copied from.
  CKL_SharedBitmapRef mask = mask_;
  const KL_RECT mask_rect = box_;
  IntersectMaskRect(rect, mask_rect, mask.Get());
}

void CKL_ClipRegion::IntersectMaskRect(const KL_RECT& rect, const KL_RECT& mask_rect,
                                       CKL_SharedBitmap* mask) {
  using namespace clipregion_detail;
  type_ = MaskF;
  box_ = rect;
  box_.Intersect(mask_rect);
  if (IsEmpty(box_)) {
    type_ = RectI;
    mask_.Reset();
    return;
  }
  if (SameRect(box_, mask_rect)) {
    mask_ = CKL_SharedBitmapRef::Share(mask);
    return;
  }
  CKL_SharedBitmapRef cut = NewMask(box_);
  if (!cut || !mask) {
    MakeEmpty();
    return;
  }
  const KL_INT32 width = box_.right - box_.left;
  for (KL_INT32 y = box_.top; y < box_.bottom; ++y) {
    const KL_BYTE* src = mask->GetScanline(y - mask_rect.top);
    KL_BYTE* dest = cut->GetBuffer() + static_cast<size_t>(y - box_.top) * cut->GetPitch();
    if (src)
      std::memcpy(dest, src + (box_.left - mask_rect.left), width);
    else
      std::memset(dest, 0, width);
  }
  mask_ = std::move(cut);
}

void CKL_ClipRegion::IntersectMaskF(KL_INT32 left, KL_INT32 top, CKL_SharedBitmap* mask) {
  using namespace clipregion_detail;
  if (!mask) return;
  const KL_RECT mask_rect{left, top, left + mask->GetWidth(), top + mask->GetHeight()};
  if (type_ == RectI) {
    IntersectMaskRect(box_, mask_rect, mask);
    return;
  }
  KL_RECT new_box = box_;
  new_box.Intersect(mask_rect);
  if (IsEmpty(new_box)) {
    type_ = RectI;
    box_ = new_box;
    mask_.Reset();
    return;
  }
  CKL_SharedBitmapRef combined = NewMask(new_box);
  if (!combined || !mask_) {
    MakeEmpty();
    return;
  }
  const KL_INT32 width = new_box.right - new_box.left;
  for (KL_INT32 y = new_box.top; y < new_box.bottom; ++y) {
    const KL_BYTE* old_row = mask_->GetScanline(y - box_.top);
    const KL_BYTE* new_row = mask->GetScanline(y - top);
    KL_BYTE* dest =
        combined->GetBuffer() + static_cast<size_t>(y - new_box.top) * combined->GetPitch();
    if (!old_row || !new_row) {
      std::memset(dest, 0, width);
      continue;
    }
    old_row += new_box.left - box_.left;
    new_row += new_box.left - left;
    for (KL_INT32 x = 0; x < width; ++x)
      dest[x] = static_cast<KL_BYTE>(old_row[x] * new_row[x] / 255);
  }
  box_ = new_box;
  mask_ = std::move(combined);
}
