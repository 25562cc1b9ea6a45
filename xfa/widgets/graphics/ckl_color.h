// The colour of strokes, fills and text: none, a solid ARGB value, a
// pattern (with an ARGB value carried along) or a shading. Patterns and
// shadings are borrowed: they must outlive the colour.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_COLOR_H_
#define XFA_WIDGETS_GRAPHICS_CKL_COLOR_H_

#include "base/kl_types.h"

class CKL_Pattern;
class CKL_Shading;

class CKL_Color {
 public:
  enum Type : KL_INT32 { kNone = 0, kSolid = 1, kPattern = 2, kShading = 3 };

  CKL_Color() = default;
  explicit CKL_Color(KL_UINT32 argb);
  // A null pattern or shading gives an empty colour.
  CKL_Color(CKL_Pattern* pattern, KL_UINT32 argb);
  explicit CKL_Color(CKL_Shading* shading);
  virtual ~CKL_Color();
  CKL_Color(const CKL_Color&) = delete;
  CKL_Color& operator=(const CKL_Color&) = delete;

  // Makes the colour solid and forgets its pattern. Always KL_GRAPHICS_OK.
  KL_INT32 SetArgb(KL_UINT32 argb);
  // KL_GRAPHICS_BAD_ARGUMENT (colour unchanged) for a null pointer.
  KL_INT32 SetPattern(CKL_Pattern* pattern, KL_UINT32 argb);
  KL_INT32 SetShading(CKL_Shading* shading);

  KL_INT32 GetType() const { return type_; }
  // The solid colour, or the one carried with a pattern.
  KL_UINT32 GetArgb() const { return argb_; }
  // Borrowed; null unless the colour is of that type.
  CKL_Pattern* GetPattern() const { return type_ == kPattern ? pattern_ : nullptr; }
  CKL_Shading* GetShading() const { return type_ == kShading ? shading_ : nullptr; }

 private:
  KL_INT32 type_ = kNone;
  KL_UINT32 argb_ = 0;
  CKL_Shading* shading_ = nullptr;
  CKL_Pattern* pattern_ = nullptr;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_COLOR_H_
