// Shadings of the render status: shading objects ("sh"), paths painted
// with a shading pattern, and the dispatcher that paints a shading into an
// offscreen buffer and puts that on the device.
#include <cmath>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/cpdf_scaledrenderbuffer.h"
#include "pdf/page/render/pdf_shadingpainters.h"

namespace render_shading {

bool IsEmpty(const KL_RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

KL_INT32 AlphaOf(const CPDF_PageObject* object, bool stroke) {
  const CPDF_ExtGStateParams* general = object->general_state_.GetObject();
  if (!general) return 255;
  return KL_Round((stroke ? general->stroke_alpha_ : general->fill_alpha_) * 255);
}

// The opaque Background colour of a shading pattern, 0 (transparent)
// without one.
KL_UINT32 BackgroundOf(const CPDF_Dictionary* dict, const CPDF_ColorSpace* color_space) {
  const CPDF_Array* background = dict ? dict->GetArray("Background") : nullptr;
  const KL_INT32 count = color_space->CountComponents();
  if (!background || background->GetCount() < count || count > 16) return 0;
  KL_FLOAT values[16] = {};
  for (KL_INT32 i = 0; i < count; ++i) {
    const CPDF_Object* element = background->GetValue(i);
    if (!element || !element->IsNumber()) return 0;
    values[i] = element->GetNumber();
  }
  KL_FLOAT r = 0, g = 0, b = 0;
  color_space->ToRGB(values, r, g, b);
  return PDF_ShadingArgb(255, r, g, b, false);
}

}  // namespace render_shading

bool CPDF_RenderStatus::ProcessShading(CPDF_ShadingObject* object, const CKL_Matrix* matrix) {
  KL_RECT rect = object->GetDeviceBox(matrix);
  rect.Intersect(device_->GetClipBox());
  if (render_shading::IsEmpty(rect) || !object->shading_) return true;
  CKL_Matrix shading_matrix = object->matrix_;
  if (matrix) shading_matrix.Concat(*matrix);
  DrawShading(object->shading_, shading_matrix, rect, render_shading::AlphaOf(object, false),
              options_.color_mode_ == CPDF_RenderSettings::kAlpha);
  return true;
}

void CPDF_RenderStatus::FillWithShadingPattern(CPDF_ShadingPattern* pattern,
                                               const CPDF_PathObject* object,
                                               const CKL_Matrix* matrix, bool stroke) {
  if (!pattern->Load()) return;
  device_->SaveState();
  // Painting goes on whatever the clip reports: a refused clip leaves the
  // device's own.
  SelectClipPath(object, matrix, stroke);
  CKL_Matrix pattern_matrix = pattern->GetMatrix();
  if (matrix) pattern_matrix.Concat(*matrix);
  KL_RECT rect = object->GetDeviceBox(matrix);
  rect.Intersect(device_->GetClipBox());
  if (!render_shading::IsEmpty(rect)) {
    DrawShading(pattern, pattern_matrix, rect, render_shading::AlphaOf(object, stroke),
                options_.color_mode_ == CPDF_RenderSettings::kAlpha);
  }
  device_->RestoreState(false);
}

void CPDF_RenderStatus::DrawShading(CPDF_ShadingPattern* pattern, const CKL_Matrix& matrix,
                                    const KL_RECT& clip_rect, KL_INT32 alpha, bool alpha_only) {
  const CPDF_ColorSpace* color_space = pattern->GetColorSpace();
  if (!color_space) return;
  const CPDF_Object* shading = pattern->GetShadingObject();
  const CPDF_Dictionary* dict = shading ? shading->GetDict() : nullptr;
  const KL_UINT32 background =
      pattern->IsShadingOnly() ? 0 : render_shading::BackgroundOf(dict, color_space);
  KL_RECT rect = clip_rect;
  if (dict && dict->HasKey("BBox")) {
    CKL_FloatRect box = dict->GetRect("BBox");
    box.Transform(matrix);
    rect.Intersect(box.GetOuterRect());
    if (render_shading::IsEmpty(rect)) return;
  }
  CPDF_ScaledRenderBuffer buffer;
  if (!buffer.Initialize(context_, device_, rect, cur_object_, kShadingDpi, this)) return;
  CKL_Bitmap* bitmap = buffer.GetBitmap();
  if (!bitmap || !bitmap->GetBuffer()) return;
  CKL_Matrix paint_matrix = matrix;
  paint_matrix.Concat(buffer.GetMatrix());
  // The buffer starts transparent: a second pass over it would only fault
  // in and write its pages again.
  if (background != 0) bitmap->Clear(background);
  const CPDF_Function* functions[CPDF_ShadingPattern::kMaxFunctions] = {};
  const KL_INT32 function_count = pattern->CountFunctions();
  for (KL_INT32 i = 0; i < function_count && i < CPDF_ShadingPattern::kMaxFunctions; ++i)
    functions[i] = pattern->GetFunction(i);
  switch (pattern->GetShadingType()) {
    case 1:
      PDF_DrawFunctionShading(bitmap, paint_matrix, dict, functions, function_count, color_space,
                              alpha);
      break;
    case 2:
      PDF_DrawAxialShading(bitmap, paint_matrix, dict, functions, function_count, color_space,
                           alpha);
      break;
    case 3:
      PDF_DrawRadialShading(bitmap, paint_matrix, dict, functions, function_count, color_space,
                            alpha);
      break;
    case 4:
      PDF_DrawFreeFormMesh(bitmap, paint_matrix, shading, functions, function_count, color_space,
                           alpha);
      break;
    case 5:
      PDF_DrawLatticeMesh(bitmap, paint_matrix, shading, functions, function_count, color_space,
                          alpha);
      break;
    case 6:
    case 7:
      PDF_DrawPatchMesh(pattern->GetShadingType() == 7, bitmap, paint_matrix, shading, functions,
                        function_count, color_space, alpha);
      break;
    default:
      break;
  }
  if (alpha_only) bitmap->LoadChannel(KL_CHANNEL_RED, bitmap, KL_CHANNEL_ALPHA);
  if (options_.color_mode_ == CPDF_RenderSettings::kGray) {
    KL_INT32 a = 0;
    KL_DWORD fore = 0, back = 0;
    KL_ArgbToColorRef(options_.fore_color_, a, fore);
    KL_ArgbToColorRef(options_.back_color_, a, back);
    bitmap->ConvertColorScale(fore, back);
  }
  buffer.OutputToDevice();
}
