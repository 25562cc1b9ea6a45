#include "xfa/foundation/graphics/kl_orientationmatrix.h"

#include <numbers>

#include "base/ckl_matrix.h"

namespace xfa_orient {

KL_FLOAT Ratio(KL_FLOAT to, KL_FLOAT from) { return from != 0 ? to / from : 1.0f; }

}  // namespace xfa_orient

void KL_GetOrientationMatrix(CKL_Matrix& matrix, const CKL_RectF& box, const CKL_RectF& target,
                             KL_INT32 turns, KL_INT32 mirror_flags) {
  const bool mirror_x = (mirror_flags & KL_MIRROR_X) != 0;
  const bool mirror_y = (mirror_flags & KL_MIRROR_Y) != 0;
  KL_FLOAT sx = mirror_x ? -1.0f : 1.0f;
  KL_FLOAT sy = mirror_y ? -1.0f : 1.0f;
  if (turns == 1 || turns == 3) {
    sx *= xfa_orient::Ratio(target.height, box.width);
    sy *= xfa_orient::Ratio(target.width, box.height);
  } else {
    sx *= xfa_orient::Ratio(target.width, box.width);
    sy *= xfa_orient::Ratio(target.height, box.height);
  }
  matrix = CKL_Matrix();
  matrix.Scale(sx, sy);
  matrix.Rotate(static_cast<KL_FLOAT>(turns * std::numbers::pi / 2));
  const KL_FLOAT right = target.left + target.width;
  const KL_FLOAT bottom = target.top + target.height;
  KL_FLOAT e = 0, f = 0;
  switch (turns) {
    case 0:
      e = mirror_x ? right : target.left;
      f = mirror_y ? bottom : target.top;
      break;
    case 1:
      e = mirror_y ? target.left : right;
      f = mirror_x ? bottom : target.top;
      break;
    case 2:
      e = mirror_x ? target.left : right;
      f = mirror_y ? target.top : bottom;
      break;
    case 3:
      e = mirror_y ? right : target.left;
      f = mirror_x ? target.top : bottom;
      break;
    default:
      break;
  }
  matrix.e = e;
  matrix.f = f;
}
