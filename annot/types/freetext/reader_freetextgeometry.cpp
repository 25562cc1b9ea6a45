#include "annot/types/freetext/reader_freetextgeometry.h"

#include <algorithm>

#include "app/objects/document/creader_page.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_page.h"

CKL_PointF Reader_ClampPointToRect(const CKL_PointF& point, const CKL_FloatRect& box) {
  CKL_PointF result = point;
  if (result.x < box.left) result.x = box.left;
  if (result.x > box.right) result.x = box.right;
  if (result.y > box.top) result.y = box.top;
  if (result.y < box.bottom) result.y = box.bottom;
  return result;
}

CKL_FloatRect Reader_FitRectInBox(const CKL_FloatRect& rect, const CKL_FloatRect& box,
                                  int32_t clip) {
  CKL_FloatRect result = rect;
  result.Normalize();
  const float width = result.right - result.left;
  const float height = result.top - result.bottom;
  if (!clip && width <= box.right - box.left && height <= box.top - box.bottom) {
    if (result.left < box.left) {
      result.left = box.left;
      result.right = box.left + width;
    } else if (result.right > box.right) {
      result.right = box.right;
      result.left = box.right - width;
    }
    if (result.top > box.top) {
      result.top = box.top;
      result.bottom = box.top - height;
    } else if (result.bottom < box.bottom) {
      result.bottom = box.bottom;
      result.top = box.bottom + height;
    }
    return result;
  }
  result.left = std::max(result.left, box.left);
  result.right = std::min(result.right, box.right);
  result.bottom = std::max(result.bottom, box.bottom);
  result.top = std::min(result.top, box.top);
  return result;
}

CKL_FloatRect Reader_UnionRect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return CKL_FloatRect(std::min(a.left, b.left), std::max(a.right, b.right),
                       std::min(a.bottom, b.bottom), std::max(a.top, b.top));
}

int32_t Reader_GetPageRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* rotate = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return rotate ? rotate->GetInteger() : 0;
}

CKL_FloatRect Reader_GetPageMediaBox(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* box = dict ? PDF_LookupInherited(dict, "MediaBox") : nullptr;
  CPDF_Object* resolved = box ? box->Resolve() : nullptr;
  if (!resolved || !resolved->IsArray()) return CKL_FloatRect(0, 612, 0, 792);
  CKL_FloatRect rect = resolved->AsArray()->GetRect();
  rect.Normalize();
  return rect;
}

CKL_FloatRect Reader_GetPageBBox(CReader_Page* page) {
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  return core ? core->GetPageBox() : CKL_FloatRect();
}
