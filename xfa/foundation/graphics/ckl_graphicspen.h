// The pen of the XFA drawing interface: colour, caps, joins and dashes that
// the device adapter turns into a graph state for every stroke.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPEN_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPEN_H_

#include <vector>

#include "base/kl_types.h"

class CKL_GraphicsBrush;
class CKL_GraphStateData;

// Dash patterns, their lengths in line widths.
enum KL_DashStyle : KL_INT32 {
  KL_DASH_SOLID = 0,
  KL_DASH_DASH = 1,        // {3, 1}
  KL_DASH_DOT = 2,         // {1, 1}
  KL_DASH_DASHDOT = 3,     // {3, 1, 1, 1}
  KL_DASH_DASHDOTDOT = 4,  // {3, 1, 1, 1, 1, 1}
  KL_DASH_CUSTOM = 5,      // the pen's own dash array
};

class CKL_GraphicsPen {
 public:
  CKL_GraphicsPen() = default;
  ~CKL_GraphicsPen();
  CKL_GraphicsPen(const CKL_GraphicsPen&) = delete;
  CKL_GraphicsPen& operator=(const CKL_GraphicsPen&) = delete;

  void Release() { delete this; }
  // The brush's type when a brush is set, else 0 (solid).
  KL_INT32 GetType() const;
  KL_UINT32 GetColor() const { return color_; }
  void SetColor(KL_UINT32 color) { color_ = color; }
  CKL_GraphicsBrush* GetBrush() const { return brush_; }
  // A solid brush also gives the pen its colour. With owns set the pen
  // releases the brush when it is replaced or the pen goes.
  void SetBrush(CKL_GraphicsBrush* brush, bool owns);
  KL_INT32 GetLineCap() const { return line_cap_; }
  void SetLineCap(KL_INT32 cap) { line_cap_ = cap; }
  KL_INT32 GetDashStyle() const { return dash_style_; }
  void SetDashStyle(KL_INT32 style) { dash_style_ = style; }
  KL_FLOAT GetDashPhase() const { return dash_phase_; }
  void SetDashPhase(KL_FLOAT phase) { dash_phase_ = phase; }
  KL_INT32 CountDashArray() const { return static_cast<KL_INT32>(dash_array_.size()); }
  void GetDashArray(std::vector<KL_FLOAT>& dashes) const { dashes = dash_array_; }
  void SetDashArray(const std::vector<KL_FLOAT>& dashes) { dash_array_ = dashes; }
  KL_INT32 GetLineJoin() const { return line_join_; }
  void SetLineJoin(KL_INT32 join) { line_join_ = join; }
  KL_FLOAT GetMiterLimit() const { return miter_limit_; }
  void SetMiterLimit(KL_FLOAT limit) { miter_limit_ = limit; }
  // Pairs of floats, kept for callers.
  KL_INT32 CountCompoundArray() const { return static_cast<KL_INT32>(compound_array_.size()); }
  void GetCompoundArray(std::vector<KL_FLOAT>& values) const { values = compound_array_; }
  void SetCompoundArray(const std::vector<KL_FLOAT>& values) { compound_array_ = values; }

 private:
  KL_UINT32 color_ = 0;
  KL_INT32 line_cap_ = 0;
  KL_INT32 line_join_ = 0;
  KL_INT32 dash_style_ = KL_DASH_SOLID;
  KL_FLOAT dash_phase_ = 0;
  KL_FLOAT miter_limit_ = 10.0f;
  bool owns_brush_ = false;
  CKL_GraphicsBrush* brush_ = nullptr;
  std::vector<KL_FLOAT> dash_array_;
  std::vector<KL_FLOAT> compound_array_;
};

// A new pen (colour 0, solid, miter limit 10), or null when memory runs out.
CKL_GraphicsPen* KL_CreateGraphicsPen();

// Fills state for a stroke of width with pen: caps, join, phase and miter
// limit from the pen, the dash pattern scaled by the width. False when the
// dash array cannot be allocated (state then has no dashes).
bool KL_PenToGraphState(const CKL_GraphicsPen& pen, KL_FLOAT width, CKL_GraphStateData& state);

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSPEN_H_
