// The clip of the rasterising driver: a device rectangle, or a rectangle
// with an 8-bit coverage mask of exactly its size. Masks are shared between
// regions through their reference count, so a region stays on one thread.
#ifndef PDF_GRAPHICS_CKL_CLIPREGION_H_
#define PDF_GRAPHICS_CKL_CLIPREGION_H_

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_sharedbitmap.h"

class CKL_ClipRegion : public CKL_Object {
 public:
  enum ClipType { RectI = 0, MaskF = 1 };

  // The rectangle (0, 0, width, height).
  CKL_ClipRegion(KL_INT32 width, KL_INT32 height);
  explicit CKL_ClipRegion(const KL_RECT& rect);
  // Shares src's mask.
  CKL_ClipRegion(const CKL_ClipRegion& src);
  ~CKL_ClipRegion();
  CKL_ClipRegion& operator=(const CKL_ClipRegion&) = delete;

  KL_INT32 GetType() const { return type_; }
  const KL_RECT& GetBox() const { return box_; }
  // Borrowed: the 0x108 coverage mask of the box (meaningful for MaskF),
  // valid while the region keeps it; take a reference to keep it longer.
  CKL_SharedBitmap* GetMask() const { return mask_.Get(); }

  // A plain rectangle region again.
  void Reset(const KL_RECT& rect);
  // Cuts the region to rect. An empty result is a RectI region whose box is
  // what KL_RECT::Intersect gave.
  void IntersectRect(const KL_RECT& rect);
  // Cuts the region to the 0x108 mask placed with its top-left corner at
  // (left, top): coverage multiplies, (old x new) / 255. The region takes a
  // reference of its own when it keeps mask. When memory for a combined
  // mask runs out, the region becomes empty (nothing is drawn rather than
  // drawing outside the clip).
  void IntersectMaskF(KL_INT32 left, KL_INT32 top, CKL_SharedBitmap* mask);

 private:
  // Becomes the part of rect inside mask_rect, with mask's coverage there.
  void IntersectMaskRect(const KL_RECT& rect, const KL_RECT& mask_rect, CKL_SharedBitmap* mask);
  void MakeEmpty();

  KL_INT32 type_ = RectI;
  KL_RECT box_;
  CKL_SharedBitmapRef mask_;
};

#endif  // PDF_GRAPHICS_CKL_CLIPREGION_H_
