#include "pdf/page/render/cpdf_quickdrawer.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "pdf/page/render/cpdf_quickimageloader.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"

namespace quickdrawer_detail {

KL_INT32 RoundToInt(KL_FLOAT value) { return static_cast<KL_INT32>(std::lround(value)); }

}  // namespace quickdrawer_detail

CPDF_QuickDrawer::CPDF_QuickDrawer(CPDF_RenderLayerList* context, CKL_RenderDevice* device)
    : context_(context), device_(device) {}

CPDF_QuickDrawer::~CPDF_QuickDrawer() = default;

void CPDF_QuickDrawer::Draw(CPDF_RenderLayerList* context, CKL_RenderDevice* device) {
  CPDF_QuickDrawer drawer(context, device);
  while (drawer.Continue(nullptr)) {
  }
}

KL_INT32 CPDF_QuickDrawer::Continue(IKL_PauseCheck* pause) {
  if (!context_ || !device_) return 0;
  for (; layer_index_ < context_->CountLayers(); ++layer_index_, objects_drawn_ = 0) {
    const CPDF_RenderLayerList::Layer& layer = context_->GetLayer(layer_index_);
    matrix_ = layer.matrix;
    if (!layer.list) continue;
    KL_INT32 countdown = PDF_GetRenderStepLimit();
    KL_POSITION position = layer.list->GetFirstObjectPosition();
    for (KL_INT32 i = 0; i < objects_drawn_ && position; ++i) layer.list->GetNextObject(position);
    while (position) {
      const CPDF_PageObject* object = layer.list->GetObjectAt(position);
      bool heavy = false;
      if (object) {
        switch (object->GetType()) {
          case CPDF_PageObject::kText:
            DrawText(static_cast<const CPDF_TextObject*>(object));
            break;
          case CPDF_PageObject::kPath:
            DrawPath(static_cast<const CPDF_PathObject*>(object));
            break;
          case CPDF_PageObject::kShading:
            DrawShading(static_cast<const CPDF_ShadingObject*>(object));
            break;
          case CPDF_PageObject::kForm:
            DrawForm(static_cast<const CPDF_FormObject*>(object));
            heavy = true;
            break;
          case CPDF_PageObject::kImage: {
            heavy = true;
            bool more = false;
            if (image_loader_) {
              more = image_loader_->Continue(pause);
            } else {
              image_loader_ = std::make_unique<CPDF_QuickImageLoader>();
              more = image_loader_->Start(device_, context_->GetPageCache(),
                                          static_cast<const CPDF_ImageObject*>(object), matrix_,
                                          pause);
            }
            if (more) return 1;
            if (const CKL_Bitmap* bitmap = image_loader_->GetBitmap())
              device_->SetDIBits(bitmap, image_loader_->GetLeft(), image_loader_->GetTop());
            image_loader_.reset();
            break;
          }
          default:
            break;
        }
      }
      ++objects_drawn_;
      layer.list->GetNextObject(position);
      if (!pause) continue;
      if (--countdown <= 0 || heavy) {
        if (pause->ShouldPause()) {
          // The next call starts with the following object (or layer).
          if (!position) {
            ++layer_index_;
            objects_drawn_ = 0;
          }
          return 1;
        }
        countdown = PDF_GetRenderStepLimit();
      }
    }
  }
  return 0;
}

void CPDF_QuickDrawer::DrawObjectList(const CPDF_PageObjectList* list, const CKL_Matrix& matrix) {
  if (!list) return;
  // A drawer over a one-layer view of the list, drawn through without pause.
  CPDF_RenderLayerList nested;
  nested.BindDocument(
      context_ ? context_->GetDocument() : nullptr, context_ ? context_->GetPageCache() : nullptr,
      context_ ? context_->GetPageResources() : nullptr, context_ ? context_->GetBindFlag() : 0);
  nested.AddLayer(const_cast<CPDF_PageObjectList*>(list), &matrix);
  CPDF_QuickDrawer drawer(&nested, device_);
  while (drawer.Continue(nullptr)) {
  }
}

void CPDF_QuickDrawer::DrawText(const CPDF_TextObject* object) {
  using quickdrawer_detail::RoundToInt;
  const CPDF_ColorParams* colors = object->color_state_.GetObject();
  KL_DWORD rgb = colors ? colors->fill_rgb_ : CPDF_ColorParams::kNoRGB;
  // Without a fill colour the text is black.
  if (rgb == CPDF_ColorParams::kNoRGB) rgb = 0;
  KL_INT32 a = 0, r = 0, g = 0, b = 0;
  KL_ArgbDecode(KL_ArgbFromColorRef(255, rgb), a, r, g, b);
  const KL_UINT32 color = 0xFF000000u | static_cast<KL_UINT32>((r + 255) / 2) << 16 |
                          static_cast<KL_UINT32>((g + 255) / 2) << 8 |
                          static_cast<KL_UINT32>((b + 255) / 2);
  CPDF_Font* font = object->text_state_.GetFont();
  if (!font) return;
  const bool vertical = font->IsVertical();
  const KL_FLOAT scale = object->text_state_.GetFontSize() / 1000;
  CKL_Matrix text_matrix;
  object->BuildTextMatrix(text_matrix);
  text_matrix.Concat(matrix_);
  CKL_Bitmap* bitmap = device_->GetBitmap();
  for (KL_INT32 i = 0; i < object->CountItems(); ++i) {
    KL_DWORD code = 0;
    KL_FLOAT x = 0, y = 0;
    object->CharAt(i, code, x, y);
    if (code == CPDF_TextObject::kMarker) continue;
    PDF_FontRect box;
    font->CodeBox(code, box, 0);
    if (box.right == box.left) continue;
    CKL_FloatRect rect(box.left * scale, box.right * scale, box.bottom * scale, box.top * scale);
    if (vertical) {
      rect.bottom += y;
      rect.top += y;
    } else {
      rect.left += x;
      rect.right += x;
    }
    rect.Transform(text_matrix);
    rect.Normalize();
    const KL_INT32 width = std::max(1, RoundToInt(rect.right - rect.left));
    const KL_INT32 height = std::max(1, RoundToInt(rect.top - rect.bottom));
    KL_RECT device_rect;
    device_rect.left = RoundToInt(rect.left);
    device_rect.top = RoundToInt(rect.bottom);
    device_rect.right = device_rect.left + width;
    device_rect.bottom = device_rect.top + height;
    if (width == 1 && height == 1 && bitmap) {
      if (device_rect.left >= 0 && device_rect.top >= 0 && device_rect.left < bitmap->GetWidth() &&
          device_rect.top < bitmap->GetHeight())
        bitmap->SetPixel(device_rect.left, device_rect.top, color);
      continue;
    }
    device_->FillRect(device_rect, color);
  }
}

void CPDF_QuickDrawer::DrawPath(const CPDF_PathObject* object) {
  const CPDF_ColorParams* colors = object->color_state_.GetObject();
  if (!colors) return;
  const KL_DWORD rgb = object->stroke_ ? colors->stroke_rgb_ : colors->fill_rgb_;
  if (rgb == CPDF_ColorParams::kNoRGB) return;
  const KL_UINT32 color = KL_ArgbFromColorRef(255, rgb);
  const CKL_PathData* path = object->path_.GetObject();
  if (!path) return;
  const KL_RECT box = object->GetDeviceBox(&matrix_);
  const KL_INT64 area = static_cast<KL_INT64>(box.right - box.left) * (box.bottom - box.top);
  if (area < path->GetPointCount()) {
    device_->FillRect(box, color);
    return;
  }
  CKL_Matrix matrix = object->matrix_;
  matrix.Concat(matrix_);
  // The graph state strokes: a path that only fills is not outlined.
  device_->DrawPath(path, &matrix, object->stroke_ ? object->graph_state_.GetObject() : nullptr,
                    color, color, object->fill_type_);
}

void CPDF_QuickDrawer::DrawShading(const CPDF_ShadingObject* object) {
  device_->FillRect(object->GetDeviceBox(&matrix_), kShadingColor);
}

void CPDF_QuickDrawer::DrawForm(const CPDF_FormObject* object) {
  if (!object->form_) return;
  CKL_Matrix matrix = object->form_matrix_;
  matrix.Concat(matrix_);
  DrawObjectList(object->form_.get(), matrix);
}
