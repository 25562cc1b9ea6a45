#include "markup/drawing/annots/creader_polylineannot.h"

#include <iterator>
#include <string>

#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace polylineannot_detail {

constexpr Reader_IntentSection kPolyLineIntents[] = {
    {"PolyLineDimension", kReaderPerimeterSection},
};

CKL_PointF Minus(const CKL_PointF& a, const CKL_PointF& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace polylineannot_detail

CReader_PolyLineAnnot::CReader_PolyLineAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr) {}

CReader_PolyLineAnnot::~CReader_PolyLineAnnot() { (void)vertices_.SetSize(0, -1); }

void CReader_PolyLineAnnot::SetVertices(const CKL_ArrayTemplate<CKL_PointF>& points) {
  Reader_WriteVertices(dict_, points);
}

const CKL_ArrayTemplate<CKL_PointF>* CReader_PolyLineAnnot::GetVertices() {
  Reader_ReadVertices(dict_, vertices_);
  return &vertices_;
}

CKL_PointF CReader_PolyLineAnnot::GetAnchorPoint() {
  const CKL_ArrayTemplate<CKL_PointF>& points = *GetVertices();
  if (points.GetSize() == 0) return CReader_MarkupAnnot::GetAnchorPoint();
  CKL_PointF anchor = points[0];
  for (KL_INT32 i = 1; i < points.GetSize(); ++i) {
    if (points[i].x >= anchor.x) anchor = points[i];
  }
  return anchor;
}

int32_t CReader_PolyLineAnnot::SaveDefaults(CReader_SettingsStore* store,
                                            const CKL_WideString& section) {
  using polylineannot_detail::kPolyLineIntents;
  const CKL_WideString chosen = Reader_ChooseDefaultsSection(
      this, section, kReaderPolylineSection, kPolyLineIntents, std::size(kPolyLineIntents));
  SaveThickness(store, chosen);
  SaveBorderType(store, chosen);
  int32_t style = kMarkupBorderSolid;
  GetBorderStyle(style);
  if (style == kMarkupBorderDashed) SaveDashPattern(store, chosen);
  SaveColor(store, chosen);
  SaveFillColor(store, chosen);
  SaveLineStarting(store, chosen);
  SaveLineEnding(store, chosen);
  SaveOpacity(store, chosen);
  SaveAuthor(store, chosen);
  return 1;
}

void CReader_PolyLineAnnot::ResetAppearance() {
  using polylineannot_detail::Minus;
  const CKL_ArrayTemplate<CKL_PointF>& points = *GetVertices();
  const KL_INT32 count = points.GetSize();
  if (count == 0) return;
  for (KL_INT32 i = 0; i < count; ++i) {
    if (!Reader_IsFinitePoint(points[i])) return;
  }
  const Reader_ShapeStyle style = Reader_ReadShapeStyle(this);
  std::string content = Reader_StyleLines(style);
  content += Reader_OpacityLine(style.alpha);
  CKL_FloatRect box(points[0].x, points[0].x, points[0].y, points[0].y);
  Reader_AppendPoint(content, points[0], "m");
  for (KL_INT32 i = 1; i < count; ++i) {
    Reader_AppendPoint(content, points[i], "l");
    Reader_ExtendRectByPoint(points[i], box);
  }
  content += "S\n";
  const CKL_PointF first = points[0];
  const CKL_PointF second = count > 1 ? points[1] : points[0];
  const CKL_PointF last = points[count - 1];
  const CKL_PointF before_last = count > 1 ? points[count - 2] : points[0];
  const float margin = style.width >= 1 ? static_cast<float>(style.width + 3) : 4.0f;
  const float size = Reader_LineEndingSize(style.width);
  int32_t start_style = kLineEndNone;
  int32_t end_style = kLineEndNone;
  GetLineStart(start_style);
  GetLineEnd(end_style);
  CKL_FloatRect start_box, end_box;
  const bool has_start = Reader_AppendLineEnding(content, start_style, first, Minus(first, second),
                                                 size, style.has_interior, margin, &start_box);
  const bool has_end = Reader_AppendLineEnding(content, end_style, last, Minus(last, before_last),
                                               size, style.has_interior, margin, &end_box);
  box = Reader_AtLeastPixels(Reader_GrowByPixels(box, margin), 16);
  if (has_start) box.Union(start_box);
  if (has_end) box.Union(end_box);
  Reader_WriteShapeAppearance(this, box, content, style.alpha);
}

int32_t CReader_PerimeterAnnot::SaveDefaults(CReader_SettingsStore* store,
                                             const CKL_WideString& /*section*/) {
  return CReader_PolyLineAnnot::SaveDefaults(store, kReaderPerimeterSection);
}
