// The stroke parameters of a path: cap, join, miter limit, width and dashes.
#ifndef PDF_GRAPHICS_CKL_GRAPHSTATEDATA_H_
#define PDF_GRAPHICS_CKL_GRAPHSTATEDATA_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_GraphStateData : public CKL_Object {
 public:
  // The PDF and PostScript codes.
  enum LineCap { LineCapButt = 0, LineCapRound = 1, LineCapSquare = 2 };
  enum LineJoin { LineJoinMiter = 0, LineJoinRound = 1, LineJoinBevel = 2 };
  static constexpr KL_FLOAT kDefaultMiterLimit = 10;
  // The finite stand-in strokers get for an infinite miter limit.
  static constexpr KL_FLOAT kUnlimitedMiterLimit = 1e6f;

  // Butt caps, miter joins, miter limit 10, width 1, no dashes.
  CKL_GraphStateData();
  // Copies every field with a dash array of its own.
  CKL_GraphStateData(const CKL_GraphStateData& src);
  ~CKL_GraphStateData();
  CKL_GraphStateData& operator=(const CKL_GraphStateData&) = delete;

  // Copies every field of src; the dash array is duplicated (the old one
  // freed first). When the copy's array cannot be allocated it has no
  // dashes.
  void Copy(const CKL_GraphStateData& src);
  // Replaces the dash array by n uninitialised values (none for n <= 0).
  // False, with no dashes, when memory runs out.
  bool SetDashCount(KL_INT32 n);
  // The miter limit every stroker draws with: miter_limit_ raised to 1 (a
  // miter is never shorter than the line width, so a lower limit means the
  // same as 1), the default for NaN, kUnlimitedMiterLimit for +infinity.
  // miter_limit_ itself is kept as the content set it. Never fails.
  KL_FLOAT GetStrokeMiterLimit() const;

  KL_INT32 line_cap_ = LineCapButt;
  KL_INT32 dash_count_ = 0;
  // Owned: dash_count_ values, or null.
  KL_FLOAT* dash_array_ = nullptr;
  KL_FLOAT dash_phase_ = 0;
  KL_INT32 line_join_ = LineJoinMiter;
  KL_FLOAT miter_limit_ = kDefaultMiterLimit;
  KL_FLOAT line_width_ = 1;
};

#endif  // PDF_GRAPHICS_CKL_GRAPHSTATEDATA_H_
