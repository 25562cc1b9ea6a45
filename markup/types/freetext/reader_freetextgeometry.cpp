#include "markup/types/freetext/reader_freetextgeometry.h"

#include <algorithm>
#include <cmath>

#include "app/objects/document/creader_page.h"
#include "markup/types/freetext/creader_freetextannot.h"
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

int32_t Reader_GetCloudBumpCount(const CKL_FloatRect& rect, int32_t intensity) {
  const double x = static_cast<double>(rect.right - rect.left) + (rect.top - rect.bottom);
  if (!std::isfinite(x)) return 2;
  const double n = intensity == 1 ? x / 4 : x * static_cast<double>(0.16666667f);
  if (n >= kMaxCloudBumps) return kMaxCloudBumps;
  return std::max(2, static_cast<int32_t>(n));
}

void Reader_AttachCalloutLine(const CKL_PointF& start, const CKL_FloatRect& box, float margin,
                              CKL_PointF& knee, CKL_PointF& end) {
  const float centre_x = (box.left + box.right) / 2;
  const float centre_y = (box.bottom + box.top) / 2;
  auto left_side = [&] {
    knee = {box.left - margin, centre_y};
    end = {box.left, centre_y};
  };
  auto right_side = [&] {
    knee = {box.right + margin, centre_y};
    end = {box.right, centre_y};
  };
  if (start.x < box.left - margin) {
    left_side();
  } else if (start.x > box.right + margin) {
    right_side();
  } else if (start.y < box.bottom - margin) {
    knee = {centre_x, box.bottom - margin};
    end = {centre_x, box.bottom};
  } else if (start.y > box.top + margin) {
    knee = {centre_x, box.top + margin};
    end = {centre_x, box.top};
  } else if (start.x < centre_x) {
    left_side();
  } else {
    right_side();
  }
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

CReader_FreeTextMargins Reader_GetFreeTextMargins(const CKL_FloatRect& full,
                                                  const CKL_FloatRect& box) {
  CReader_FreeTextMargins margins;
  margins.left = box.left - full.left;
  margins.right = full.right - box.right;
  margins.bottom = box.bottom - full.bottom;
  margins.top = full.top - box.top;
  return margins;
}
