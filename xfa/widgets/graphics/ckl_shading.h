// A two-colour gradient, axial along a line or radial between two circles,
// with its 256-entry colour table.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_SHADING_H_
#define XFA_WIDGETS_GRAPHICS_CKL_SHADING_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Shading {
 public:
  enum Type : KL_INT32 { kNone = 0, kAxial = 1, kRadial = 2 };
  static constexpr KL_INT32 kTableSize = 256;

  CKL_Shading() = default;
  virtual ~CKL_Shading();
  CKL_Shading(const CKL_Shading&) = delete;
  CKL_Shading& operator=(const CKL_Shading&) = delete;

  // KL_GRAPHICS_WRONG_STATE for a shading already created, else fills the
  // table and answers KL_GRAPHICS_OK.
  KL_INT32 CreateAxial(const CKL_PointF& begin, const CKL_PointF& end, KL_BOOL extend_begin,
                       KL_BOOL extend_end, KL_UINT32 begin_argb, KL_UINT32 end_argb);
  KL_INT32 CreateRadial(const CKL_PointF& begin, const CKL_PointF& end, KL_FLOAT begin_radius,
                        KL_FLOAT end_radius, KL_BOOL extend_begin, KL_BOOL extend_end,
                        KL_UINT32 begin_argb, KL_UINT32 end_argb);

  KL_INT32 GetType() const { return type_; }
  const CKL_PointF& GetBeginPoint() const { return begin_; }
  const CKL_PointF& GetEndPoint() const { return end_; }
  KL_FLOAT GetBeginRadius() const { return begin_radius_; }
  KL_FLOAT GetEndRadius() const { return end_radius_; }
  KL_BOOL GetExtendBegin() const { return extend_begin_; }
  KL_BOOL GetExtendEnd() const { return extend_end_; }
  KL_UINT32 GetBeginArgb() const { return begin_argb_; }
  KL_UINT32 GetEndArgb() const { return end_argb_; }
  // Entry index (0..255) of the table; entry 0 is the begin colour, 255 the
  // end colour.
  KL_UINT32 GetTableEntry(KL_INT32 index) const { return table_[index]; }

 private:
  void FillTable();

  KL_INT32 type_ = kNone;
  CKL_PointF begin_;
  CKL_PointF end_;
  KL_FLOAT begin_radius_ = 0;
  KL_FLOAT end_radius_ = 0;
  KL_BOOL extend_begin_ = 0;
  KL_BOOL extend_end_ = 0;
  KL_UINT32 begin_argb_ = 0;
  KL_UINT32 end_argb_ = 0;
  KL_UINT32 table_[kTableSize] = {};
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_SHADING_H_
