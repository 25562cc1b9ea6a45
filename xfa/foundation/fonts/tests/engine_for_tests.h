// Font tests need the graphics engine's font manager, which the
// application starts at launch; the tests start it once on first use.
#ifndef XFA_FOUNDATION_FONTS_TESTS_ENGINE_FOR_TESTS_H_
#define XFA_FOUNDATION_FONTS_TESTS_ENGINE_FOR_TESTS_H_

#include "pdf/graphics/ckl_graphicsmodule.h"

inline void KL_EnsureGraphicsEngineForTests() {
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

#endif  // XFA_FOUNDATION_FONTS_TESTS_ENGINE_FOR_TESTS_H_
