#include "xfa/foundation/graphics/ckl_graphicsbrush.h"

#include <new>

CKL_GraphicsBrush* KL_CreateGraphicsBrush(KL_INT32 kind) {
  switch (kind) {
    case KL_BRUSH_SOLID:
      return new (std::nothrow) CKL_SolidBrush;
    case KL_BRUSH_HATCH:
      return new (std::nothrow) CKL_HatchBrush;
    case KL_BRUSH_TEXTURE:
      return new (std::nothrow) CKL_TextureBrush;
    case KL_BRUSH_LINEARGRADIENT:
      return new (std::nothrow) CKL_LinearGradientBrush;
    default:
      return nullptr;
  }
}
