// Brushes of the XFA drawing interface: plain parameter holders that the
// device adapter turns into colours, hatch masks, tiles and gradients.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSBRUSH_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSBRUSH_H_

#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"

class IKL_ImageSource;

enum KL_BrushType : KL_INT32 {
  KL_BRUSH_SOLID = 0,
  KL_BRUSH_HATCH = 1,
  KL_BRUSH_TEXTURE = 2,
  KL_BRUSH_LINEARGRADIENT = 3,
};

// How a texture or gradient covers a shape.
enum KL_WrapMode : KL_INT32 {
  KL_WRAP_TILE = 0,
  KL_WRAP_TILEFLIPX = 1,  // every other column mirrored
  KL_WRAP_TILEFLIPY = 2,  // every other row mirrored
  KL_WRAP_TILEFLIPXY = 3,
  KL_WRAP_CLAMP = 4,  // one copy at the shape's top-left corner
};

constexpr KL_INT32 KL_HATCHSTYLE_MAX = 52;

class CKL_GraphicsBrush {
 public:
  CKL_GraphicsBrush(const CKL_GraphicsBrush&) = delete;
  CKL_GraphicsBrush& operator=(const CKL_GraphicsBrush&) = delete;

  void Release() { delete this; }
  KL_INT32 GetType() const { return type_; }

  // The brush's own matrix, identity at creation. Translation, rotation,
  // scaling and concatenation are appended to it.
  const CKL_Matrix* GetMatrix() const { return &matrix_; }
  void ResetMatrix() { matrix_ = CKL_Matrix(); }
  void TranslateMatrix(KL_FLOAT dx, KL_FLOAT dy) { matrix_.Translate(dx, dy); }
  void RotateMatrix(KL_FLOAT angle) { matrix_.Rotate(angle); }
  void ScaleMatrix(KL_FLOAT sx, KL_FLOAT sy) { matrix_.Scale(sx, sy); }
  void ConcatMatrix(const CKL_Matrix& matrix) { matrix_.Concat(matrix); }
  void SetMatrix(const CKL_Matrix& matrix) { matrix_ = matrix; }

 protected:
  explicit CKL_GraphicsBrush(KL_INT32 type) : type_(type) {}
  virtual ~CKL_GraphicsBrush() = default;

 private:
  KL_INT32 type_;
  CKL_Matrix matrix_;
};

class CKL_SolidBrush : public CKL_GraphicsBrush {
 public:
  CKL_SolidBrush() : CKL_GraphicsBrush(KL_BRUSH_SOLID) {}
  KL_UINT32 GetColor() const { return color_; }
  void SetColor(KL_UINT32 color) { color_ = color; }

 private:
  KL_UINT32 color_ = 0xFF000000;
};

class CKL_HatchBrush : public CKL_GraphicsBrush {
 public:
  CKL_HatchBrush() : CKL_GraphicsBrush(KL_BRUSH_HATCH) {}
  KL_UINT32 GetColor(bool foreground) const { return foreground ? fore_color_ : back_color_; }
  void SetColor(KL_UINT32 color, bool foreground) {
    (foreground ? fore_color_ : back_color_) = color;
  }
  KL_INT32 GetHatchStyle() const { return style_; }
  // Stores any value (the adapter refuses to fill with an unknown one);
  // true only for a known style.
  bool SetHatchStyle(KL_INT32 style) {
    style_ = style;
    return style >= 0 && style <= KL_HATCHSTYLE_MAX;
  }

 private:
  KL_UINT32 fore_color_ = 0;
  KL_UINT32 back_color_ = 0;
  KL_INT32 style_ = -1;
};

class CKL_TextureBrush : public CKL_GraphicsBrush {
 public:
  CKL_TextureBrush() : CKL_GraphicsBrush(KL_BRUSH_TEXTURE) {}
  // Borrowed: the caller keeps the image alive while the brush uses it.
  IKL_ImageSource* GetImage() const { return image_; }
  // The tag is the caller's and is only kept.
  void SetImage(IKL_ImageSource* image, void* tag) {
    image_ = image;
    tag_ = tag;
  }
  KL_INT32 GetWrapMode() const { return wrap_mode_; }
  void SetWrapMode(KL_INT32 mode) { wrap_mode_ = mode; }

 private:
  IKL_ImageSource* image_ = nullptr;
  void* tag_ = nullptr;
  KL_INT32 wrap_mode_ = KL_WRAP_TILE;
};

// One colour stop, kept for callers; drawing uses only the end colours.
struct KL_ColorStop {
  KL_UINT32 position;
  KL_UINT32 color;
};

class CKL_LinearGradientBrush : public CKL_GraphicsBrush {
 public:
  CKL_LinearGradientBrush() : CKL_GraphicsBrush(KL_BRUSH_LINEARGRADIENT) {}
  void GetLinearPoints(CKL_PointF& start, CKL_PointF& end) const {
    start = start_;
    end = end_;
  }
  void SetLinearPoints(const CKL_PointF& start, const CKL_PointF& end) {
    start_ = start;
    end_ = end;
  }
  void GetColors(KL_UINT32& start, KL_UINT32& end) const {
    start = start_color_;
    end = end_color_;
  }
  void SetColors(KL_UINT32 start, KL_UINT32 end) {
    start_color_ = start;
    end_color_ = end;
  }
  KL_INT32 CountColorStops() const { return static_cast<KL_INT32>(stops_.size()); }
  void GetColorStops(std::vector<KL_ColorStop>& stops) const { stops = stops_; }
  void SetColorStops(const std::vector<KL_ColorStop>& stops) { stops_ = stops; }
  KL_INT32 GetWrapMode() const { return wrap_mode_; }
  void SetWrapMode(KL_INT32 mode) { wrap_mode_ = mode; }

 private:
  CKL_PointF start_;
  CKL_PointF end_;
  KL_UINT32 start_color_ = 0;
  KL_UINT32 end_color_ = 0;
  std::vector<KL_ColorStop> stops_;
  KL_INT32 wrap_mode_ = KL_WRAP_TILE;
};

// A brush of kind 0-3 (KL_BrushType); null for any other kind or when
// memory runs out.
CKL_GraphicsBrush* KL_CreateGraphicsBrush(KL_INT32 kind);

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_GRAPHICSBRUSH_H_
