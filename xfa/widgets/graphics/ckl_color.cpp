#include "xfa/widgets/graphics/ckl_color.h"

#include "xfa/widgets/graphics/kl_graphicstypes.h"

CKL_Color::CKL_Color(KL_UINT32 argb) : type_(kSolid), argb_(argb) {}

CKL_Color::CKL_Color(CKL_Pattern* pattern, KL_UINT32 argb) {
  if (pattern) SetPattern(pattern, argb);
}

CKL_Color::CKL_Color(CKL_Shading* shading) {
  if (shading) SetShading(shading);
}

CKL_Color::~CKL_Color() { type_ = kNone; }

KL_INT32 CKL_Color::SetArgb(KL_UINT32 argb) {
  type_ = kSolid;
  argb_ = argb;
  pattern_ = nullptr;
  shading_ = nullptr;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Color::SetPattern(CKL_Pattern* pattern, KL_UINT32 argb) {
  if (!pattern) return KL_GRAPHICS_BAD_ARGUMENT;
  type_ = kPattern;
  argb_ = argb;
  pattern_ = pattern;
  shading_ = nullptr;
  return KL_GRAPHICS_OK;
}

KL_INT32 CKL_Color::SetShading(CKL_Shading* shading) {
  if (!shading) return KL_GRAPHICS_BAD_ARGUMENT;
  type_ = kShading;
  shading_ = shading;
  pattern_ = nullptr;
  return KL_GRAPHICS_OK;
}
