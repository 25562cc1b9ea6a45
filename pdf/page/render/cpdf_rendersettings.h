// The render options a caller hands to the renderer, and the renderer's one
// tuning value.
#ifndef PDF_PAGE_RENDER_CPDF_RENDERSETTINGS_H_
#define PDF_PAGE_RENDER_CPDF_RENDERSETTINGS_H_

#include "base/kl_types.h"

class IPDF_OCContext;

class CPDF_RenderSettings {
 public:
  // Colour modes.
  static constexpr KL_INT32 kNormal = 0;
  static constexpr KL_INT32 kGray = 1;
  static constexpr KL_INT32 kTwoColor = 2;
  static constexpr KL_INT32 kAlpha = 3;
  // Flags.
  static constexpr KL_DWORD kClearType = 0x01;
  static constexpr KL_DWORD kNoNativeText = 0x02;
  static constexpr KL_DWORD kForceDownSample = 0x04;
  static constexpr KL_DWORD kBgrStripe = 0x10;
  static constexpr KL_DWORD kNoTextSmooth = 0x20;
  static constexpr KL_DWORD kForceHalftone = 0x40;
  static constexpr KL_DWORD kNoPathSmooth = 0x80;
  static constexpr KL_DWORD kFullCover = 0x100;
  static constexpr KL_DWORD kLimitedImageCache = 0x80000000;

  CPDF_RenderSettings() = default;

  KL_INT32 color_mode_ = kNormal;
  // ARGB, used by colour modes 1 and 2.
  KL_UINT32 back_color_ = 0xFFFFFFFF;
  KL_UINT32 fore_color_ = 0xFF000000;
  KL_DWORD flags_ = kClearType;
  KL_DWORD reserved_ = 0;
  // Borrowed: decides which optional content shows; null shows everything.
  // The caller keeps it alive while rendering.
  IPDF_OCContext* oc_context_ = nullptr;
  // Bytes of cached images above which big images are dropped (flag
  // kLimitedImageCache).
  KL_DWORD cache_limit_ = 0x6400000;
};

class CPDF_RenderConfig {
 public:
  KL_INT32 reserved_ = 0;
  // Drawn objects between two pause checks of the step renderer.
  KL_INT32 render_step_limit_ = 100;
};

#endif  // PDF_PAGE_RENDER_CPDF_RENDERSETTINGS_H_
