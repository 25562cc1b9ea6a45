#include "markup/drawing/annots/reader_drawingannotgeometry.h"

#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace drawingannotgeometry_detail {

bool IsNumberAt(const CPDF_Array* array, KL_INT32 index) {
  const CPDF_Object* value = array->GetValue(index);
  return value && value->IsNumber();
}

float NumberAt(const CPDF_Array* array, KL_INT32 index) {
  return array && index < array->GetCount() ? array->GetNumber(index) : 0.0f;
}

}  // namespace drawingannotgeometry_detail

void Reader_ReadVertices(const CPDF_Dictionary* dict, CKL_ArrayTemplate<CKL_PointF>& points) {
  using drawingannotgeometry_detail::IsNumberAt;
  (void)points.SetSize(0, -1);
  const CPDF_Array* vertices = dict ? dict->GetArray("Vertices") : nullptr;
  if (!vertices) return;
  const KL_INT32 count = vertices->GetCount();
  for (KL_INT32 i = 0; i + 1 < count; i += 2) {
    if (!IsNumberAt(vertices, i) || !IsNumberAt(vertices, i + 1)) return;
    if (!points.Add(CKL_PointF{vertices->GetNumber(i), vertices->GetNumber(i + 1)})) return;
  }
}

void Reader_WriteVertices(CPDF_Dictionary* dict, const CKL_ArrayTemplate<CKL_PointF>& points) {
  if (!dict) return;
  CPDF_Array* vertices = CPDF_Array::Create();
  if (!vertices) return;
  for (KL_INT32 i = 0; i < points.GetSize(); ++i) {
    vertices->AppendNumber(points[i].x);
    vertices->AppendNumber(points[i].y);
  }
  dict->Put("Vertices", vertices);
}

void Reader_ReadLinePoints(const CPDF_Dictionary* dict, CKL_PointF* start, CKL_PointF* end) {
  using drawingannotgeometry_detail::NumberAt;
  const CPDF_Array* line = dict ? dict->GetArray("L") : nullptr;
  if (start) *start = CKL_PointF{NumberAt(line, 0), NumberAt(line, 1)};
  if (end) *end = CKL_PointF{NumberAt(line, 2), NumberAt(line, 3)};
}

void Reader_ExtendRectByPoint(const CKL_PointF& point, CKL_FloatRect& rect) {
  rect.left = std::min(rect.left, point.x);
  rect.right = std::max(rect.right, point.x);
  rect.bottom = std::min(rect.bottom, point.y);
  rect.top = std::max(rect.top, point.y);
}
