#include "markup/drawing/annots/creader_polygonannot.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_drawingdefaults.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace polygonannot_detail {

constexpr Reader_IntentSection kPolygonIntents[] = {
    {"PolygonCloud", kReaderCloudySection},
    {"PolygonDimension", kReaderAreaSection},
};

// The most bumps a cloudy border is drawn with. Each bump writes about
// 200 bytes of path: a border of more (a polygon of thousands of vertices)
// would make an appearance of many megabytes that takes seconds to write,
// save and draw, so such a cloud keeps its old appearance instead. Fewer
// bumps per vertex would not do: the bumps walk at most one edge each.
constexpr int64_t kMaxCloudBumps = 65536;

// Bumps asked of the cloud writer: 8 per vertex for intensity 2, else 16;
// 0 over the limit.
int CloudBumps(int32_t intensity, KL_INT32 vertices) {
  const int64_t wanted = static_cast<int64_t>(intensity == 2 ? 8 : 16) * vertices;
  return wanted > kMaxCloudBumps ? 0 : static_cast<int>(wanted);
}

}  // namespace polygonannot_detail

CReader_PolygonAnnot::CReader_PolygonAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_MarkupAnnot(core_annot, page),
      dict_(core_annot ? core_annot->GetAnnotDict() : nullptr) {}

CReader_PolygonAnnot::~CReader_PolygonAnnot() { (void)vertices_.SetSize(0, -1); }

void CReader_PolygonAnnot::SetVertices(const CKL_ArrayTemplate<CKL_PointF>& points) {
  Reader_WriteVertices(dict_, points);
}

const CKL_ArrayTemplate<CKL_PointF>* CReader_PolygonAnnot::GetVertices() {
  Reader_ReadVertices(dict_, vertices_);
  return &vertices_;
}

CKL_PointF CReader_PolygonAnnot::GetAnchorPoint() {
  const CKL_ArrayTemplate<CKL_PointF>& points = *GetVertices();
  if (points.GetSize() == 0) return CReader_MarkupAnnot::GetAnchorPoint();
  CKL_PointF anchor = points[0];
  for (KL_INT32 i = 1; i < points.GetSize(); ++i) {
    if (points[i].x >= anchor.x) anchor = points[i];
  }
  return anchor;
}

int32_t CReader_PolygonAnnot::SaveDefaults(CReader_SettingsStore* store,
                                           const CKL_WideString& section) {
  using polygonannot_detail::kPolygonIntents;
  const CKL_WideString chosen = Reader_ChooseDefaultsSection(
      this, section, kReaderPolygonSection, kPolygonIntents, std::size(kPolygonIntents));
  SaveThickness(store, chosen);
  SaveBorderType(store, chosen);
  int32_t effect = kBorderEffectNone;
  GetBorderEffect(effect);
  int32_t style = kMarkupBorderSolid;
  GetBorderStyle(style);
  if (effect == kBorderEffectCloudy)
    SaveCloudyPattern(store, chosen);
  else if (style == kMarkupBorderDashed)
    SaveDashPattern(store, chosen);
  SaveColor(store, chosen);
  SaveFillColor(store, chosen);
  SaveOpacity(store, chosen);
  SaveAuthor(store, chosen);
  return 1;
}

void CReader_PolygonAnnot::ResetAppearance() {
  const CKL_ArrayTemplate<CKL_PointF>& points = *GetVertices();
  const KL_INT32 count = points.GetSize();
  if (count == 0) return;
  for (KL_INT32 i = 0; i < count; ++i) {
    if (!Reader_IsFinitePoint(points[i])) return;
  }
  const Reader_ShapeStyle style = Reader_ReadShapeStyle(this);
  const bool cloudy = style.effect == kBorderEffectCloudy;
  std::string content = Reader_ColorLine(style.color, "RG");
  if (style.has_interior) content += Reader_ColorLine(style.interior, "rg");
  if (cloudy) {
    content += Reader_WidthLine(style.width, 2);
  } else {
    content += Reader_WidthLine(style.width, 0);
    if (style.border_style == kMarkupBorderDashed) content += Reader_DashLine(style.dash);
  }
  content += Reader_OpacityLine(style.alpha);
  const float margin = static_cast<float>(std::max(style.width, 1));
  CKL_FloatRect box;
  if (cloudy) {
    int bumps = polygonannot_detail::CloudBumps(style.intensity, count);
    if (bumps == 0) return;
    CKL_ByteString path;
    box = Reader_WriteCloudyPolygon(path, points, bumps);
    if (path.IsEmpty()) return;
    content.append(static_cast<const char*>(path), static_cast<size_t>(path.GetLength()));
    box = Reader_GrowByPixels(box, margin);
  } else {
    box = CKL_FloatRect(points[0].x, points[0].x, points[0].y, points[0].y);
    Reader_AppendPoint(content, points[0], "m");
    for (KL_INT32 i = 1; i < count; ++i) {
      Reader_AppendPoint(content, points[i], "l");
      Reader_ExtendRectByPoint(points[i], box);
    }
    content += "h\n";
    box = Reader_AtLeastPixels(Reader_GrowByPixels(box, margin), 16);
  }
  content += style.has_interior ? "B\n" : "S\n";
  Reader_WriteShapeAppearance(this, box, content, style.alpha);
}

int32_t CReader_CloudAnnot::SaveDefaults(CReader_SettingsStore* store,
                                         const CKL_WideString& /*section*/) {
  return CReader_PolygonAnnot::SaveDefaults(store, kReaderCloudySection);
}

int32_t CReader_AreaAnnot::SaveDefaults(CReader_SettingsStore* store,
                                        const CKL_WideString& /*section*/) {
  return CReader_PolygonAnnot::SaveDefaults(store, kReaderAreaSection);
}
