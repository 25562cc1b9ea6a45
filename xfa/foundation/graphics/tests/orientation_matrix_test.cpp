#include <gtest/gtest.h>

#include <cmath>

#include "base/ckl_matrix.h"
#include "xfa/foundation/graphics/kl_orientationmatrix.h"

namespace {

TEST(OrientationMatrixTest, BoxCornersLandOnTargetCorners) {
  const CKL_RectF box{0, 0, 40, 10};
  const CKL_RectF target{100, 200, 30, 60};  // a quarter turn lays the box's width along the height
  for (KL_INT32 turns = 0; turns < 4; ++turns) {
    for (KL_INT32 mirror = 0; mirror < 4; ++mirror) {
      SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << mirror);
      CKL_Matrix m;
      KL_GetOrientationMatrix(m, box, target, turns, mirror);
      const CKL_RectF& fitted = target;
      bool hit[4] = {};
      const KL_FLOAT corners[4][2] = {{0, 0}, {40, 0}, {0, 10}, {40, 10}};
      for (const auto& corner : corners) {
        KL_FLOAT x = corner[0], y = corner[1];
        m.TransformPoint(x, y);
        bool right = std::fabs(x - (fitted.left + fitted.width)) < 1e-3f;
        bool left = std::fabs(x - fitted.left) < 1e-3f;
        bool bottom = std::fabs(y - (fitted.top + fitted.height)) < 1e-3f;
        bool top = std::fabs(y - fitted.top) < 1e-3f;
        ASSERT_TRUE((left || right) && (top || bottom)) << x << "," << y;
        hit[(right ? 1 : 0) + (bottom ? 2 : 0)] = true;
      }
      EXPECT_TRUE(hit[0] && hit[1] && hit[2] && hit[3]);
    }
  }
}

TEST(OrientationMatrixTest, TurnsAndMirrorsPlaceTheOrigin) {
  struct Case {
    KL_INT32 turns, mirror;
    KL_FLOAT x, y;  // where the box's (0, 0) lands
  };
  const Case cases[] = {
      {0, 0, 10, 20}, {0, 1, 50, 20}, {0, 2, 10, 80}, {0, 3, 50, 80},
      {1, 0, 50, 20}, {2, 0, 50, 80}, {3, 0, 10, 80}, {2, 3, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turns << "/" << c.mirror);
    CKL_Matrix m;
    KL_GetOrientationMatrix(m, {0, 0, 5, 5}, {10, 20, 40, 60}, c.turns, c.mirror);
    KL_FLOAT x = 0, y = 0;
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, c.x, 1e-4);
    EXPECT_NEAR(y, c.y, 1e-4);
  }
  CKL_Matrix m;  // a box without extent scales by 1, not infinity
  KL_GetOrientationMatrix(m, {0, 0, 0, 0}, {10, 20, 40, 60}, 0, 0);
  EXPECT_FLOAT_EQ(m.a, 1);
  EXPECT_FLOAT_EQ(m.d, 1);
}

}  // namespace
