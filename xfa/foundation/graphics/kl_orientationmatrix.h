// Fitting a turned and mirrored box into a rectangle, as widgets and images
// with a rotation and a mirror setting are drawn.
#ifndef XFA_FOUNDATION_GRAPHICS_KL_ORIENTATIONMATRIX_H_
#define XFA_FOUNDATION_GRAPHICS_KL_ORIENTATIONMATRIX_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Matrix;

constexpr KL_INT32 KL_MIRROR_X = 1;
constexpr KL_INT32 KL_MIRROR_Y = 2;

// Sets matrix to map the box's extent (its corners taken from the origin:
// (0, 0) to (box.width, box.height)) onto target after turns quarter turns
// (0-3) and the mirrors of mirror_flags. An axis of the box with no extent
// keeps scale 1 instead of an infinite one; other turn values leave the
// translation at 0.
void KL_GetOrientationMatrix(CKL_Matrix& matrix, const CKL_RectF& box, const CKL_RectF& target,
                             KL_INT32 turns, KL_INT32 mirror_flags);

#endif  // XFA_FOUNDATION_GRAPHICS_KL_ORIENTATIONMATRIX_H_
