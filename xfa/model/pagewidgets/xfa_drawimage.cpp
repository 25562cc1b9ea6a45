// Drawing a bitmap into a widget's box by aspect, alignment and rotation.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace xfa_drawimage {

constexpr KL_INT32 kStretchFlags = 0x20;

bool Is(KL_UINT32 value, const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info && info->value == value;
}

}  // namespace xfa_drawimage

namespace xdi = xfa_drawimage;

void XFA_DrawImageInBox(CKL_Graphics* graphics, const CKL_RectF& box, const CKL_Matrix* matrix,
                        const CKL_DIBSource* bitmap, KL_UINT32 aspect, KL_UINT32 h_align,
                        KL_UINT32 v_align, KL_INT32 rotate) {
  if (!graphics || !bitmap || !(box.width > 0) || !(box.height > 0) || !bitmap->GetBuffer()) return;
  CKL_RenderDevice* device = graphics->GetRenderDevice();
  if (!device) return;
  // The size in points is the stored bitmap's, before any turn.
  KL_FLOAT w = static_cast<KL_FLOAT>(bitmap->GetWidth());
  KL_FLOAT h = static_cast<KL_FLOAT>(bitmap->GetHeight());
  if (!(w > 0) || !(h > 0)) return;
  std::unique_ptr<CKL_Bitmap> copy;
  switch (((rotate % 360) + 360) % 360) {
    case 90:
      copy = bitmap->SwapXY(false, true);
      break;
    case 180:
      copy = bitmap->FlipImage(true, true);
      break;
    case 270:
      copy = bitmap->SwapXY(true, false);
      break;
    default:
      break;
  }
  if (copy) bitmap = copy.get();

  if (xdi::Is(aspect, u"fit")) {
    const KL_FLOAT s = std::min(box.height / h, box.width / w);
    w *= s;
    h *= s;
  } else if (xdi::Is(aspect, u"height")) {
    w *= box.height / h;
    h = box.height;
  } else if (xdi::Is(aspect, u"width")) {
    h *= box.width / w;
    w = box.width;
  } else if (xdi::Is(aspect, u"none") || xdi::Is(aspect, u"actual")) {
    w = box.width;
    h = box.height;
  }
  CKL_RectF place{box.left, box.top, w, h};
  if (xdi::Is(h_align, u"center"))
    place.left = box.left + (box.width - w) * 0.5f;
  else if (xdi::Is(h_align, u"right"))
    place.left = box.left + box.width - w;
  if (xdi::Is(v_align, u"middle"))
    place.top = box.top + (box.height - h) * 0.5f;
  else if (xdi::Is(v_align, u"bottom"))
    place.top = box.top + box.height - h;
  CKL_RectF clip = box;
  if (matrix) {
    matrix->TransformRect(place);
    matrix->TransformRect(clip);
  }

  device->SaveState();
  KL_RECT clip_rect;
  clip_rect.left = static_cast<KL_INT32>(clip.left);
  clip_rect.top = static_cast<KL_INT32>(clip.top);
  clip_rect.right = static_cast<KL_INT32>(clip_rect.left + clip.width + 0.5f);
  clip_rect.bottom = static_cast<KL_INT32>(clip_rect.top + clip.height + 0.5f);
  device->SetClipRect(clip_rect);
  std::unique_ptr<CKL_Bitmap> opaque;
  if (bitmap->HasAlpha() && !(device->GetRenderCaps() & KL_RENDER_ALPHA_OUTPUT)) {
    opaque = bitmap->CloneConvert(KL_DIB_Rgb);
    if (opaque) bitmap = opaque.get();
  }
  device->StretchDIBits(bitmap, static_cast<KL_INT32>(place.left), static_cast<KL_INT32>(place.top),
                        static_cast<KL_INT32>(place.width + 0.5f),
                        static_cast<KL_INT32>(place.height + 0.5f), xdi::kStretchFlags);
  device->RestoreState(false);
}
