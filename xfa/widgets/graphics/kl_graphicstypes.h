// The small vocabulary shared by the 2-D graphics layer's classes: result
// codes, fill modes, dash styles and stroke alignments.
#ifndef XFA_WIDGETS_GRAPHICS_KL_GRAPHICSTYPES_H_
#define XFA_WIDGETS_GRAPHICS_KL_GRAPHICSTYPES_H_

#include "base/kl_types.h"

// Result codes of every operation of the layer.
constexpr KL_INT32 KL_GRAPHICS_OK = 0;
// A required argument is null or out of range.
constexpr KL_INT32 KL_GRAPHICS_BAD_ARGUMENT = -100;
// Not created, already created, no device, or record mode without a
// recording.
constexpr KL_INT32 KL_GRAPHICS_WRONG_STATE = -200;
// The work failed (an empty state stack, a conversion or an allocation).
constexpr KL_INT32 KL_GRAPHICS_FAILED = -300;
// Not available in record mode, or refused by the device.
constexpr KL_INT32 KL_GRAPHICS_NOT_AVAILABLE = -400;

// The device's fill rules.
enum KL_FillMode : KL_INT32 { KL_FillModeAlternate = 1, KL_FillModeWinding = 2 };

enum KL_DashStyle : KL_INT32 {
  KL_DashSolid = 0,
  KL_DashDash = 1,
  KL_DashDot = 2,
  KL_DashDashDot = 3,
  KL_DashDashDotDot = 4,
};

// Kept and saved with the state; no drawing uses it.
enum KL_StrokeAlignment : KL_INT32 {
  KL_StrokeAlignmentCenter = 0,
  KL_StrokeAlignmentInset = 1,
  KL_StrokeAlignmentOutset = 2,
  KL_StrokeAlignmentLeft = 3,
  KL_StrokeAlignmentRight = 4,
};

#endif  // XFA_WIDGETS_GRAPHICS_KL_GRAPHICSTYPES_H_
