#include "markup/drawing/annots/reader_boxshapes.h"

#include <algorithm>
#include <string>

#include "markup/base/creader_markupannot.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/reader_shapeappearance.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace boxshapes_detail {

constexpr float kPixelScale = 1.0f / 72;

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

}  // namespace boxshapes_detail

CKL_FloatRect Reader_ReadRectDifferences(const CPDF_Dictionary* dict) {
  const CPDF_Array* rd = dict ? dict->GetArray("RD") : nullptr;
  return rd ? rd->GetRect() : CKL_FloatRect(0, 0, 0, 0);
}

void Reader_WriteRectDifferences(CPDF_Dictionary* dict, const CKL_FloatRect& differences) {
  if (dict) dict->PutRect("RD", differences);
}

CKL_FloatRect Reader_BoxShapeInnerRect(CReader_MarkupAnnot* annot) {
  if (!annot) return CKL_FloatRect();
  const CKL_FloatRect rd = Reader_ReadRectDifferences(annot->GetAnnotDict());
  return Reader_DeflateRectSides(annot->GetRect(), rd.left, rd.bottom, rd.right, rd.top);
}

void Reader_BoxShapeSetInnerRect(CReader_MarkupAnnot* annot, const CKL_FloatRect& inner) {
  if (!annot) return;
  const CKL_FloatRect rd = Reader_ReadRectDifferences(annot->GetAnnotDict());
  annot->SetRect(Reader_DeflateRectSides(inner, -rd.left, -rd.bottom, -rd.right, -rd.top));
}

void Reader_SaveBoxShapeDefaults(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                                 const CKL_WideString& section) {
  annot->SaveThickness(store, section);
  annot->SaveBorderType(store, section);
  int32_t effect = kBorderEffectNone;
  annot->GetBorderEffect(effect);
  int32_t style = kMarkupBorderSolid;
  annot->GetBorderStyle(style);
  if (effect == kBorderEffectCloudy)
    annot->SaveCloudyPattern(store, section);
  else if (style == kMarkupBorderDashed)
    annot->SaveDashPattern(store, section);
  annot->SaveColor(store, section);
  annot->SaveFillColor(store, section);
  annot->SaveOpacity(store, section);
  annot->SaveAuthor(store, section);
}

void Reader_WriteBoxShapeAppearance(CReader_MarkupAnnot* annot, bool ellipse) {
  if (!annot) return;
  const CKL_FloatRect inner = Reader_BoxShapeInnerRect(annot);
  if (!Reader_IsFiniteRect(inner)) return;
  const Reader_ShapeStyle style = Reader_ReadShapeStyle(annot);
  const bool cloudy = style.effect == kBorderEffectCloudy;
  std::string content = Reader_ColorLine(style.color, "RG");
  if (style.has_interior) content += Reader_ColorLine(style.interior, "rg");
  if (cloudy) {
    content += std::to_string(style.width) + " w\n0 J\n2 j\n";
  } else {
    content += Reader_WidthLine(style.width, 0);
    if (style.border_style == kMarkupBorderDashed) content += Reader_DashLine(style.dash);
  }
  content += Reader_OpacityLine(style.alpha);
  const float g = static_cast<float>(std::max(style.width, 1));
  float px = 0, py = 0;
  Reader_PixelSizeToPageUnits(g, g, &px, &py, boxshapes_detail::kPixelScale);
  CKL_FloatRect rect, differences(0, 0, 0, 0);
  CKL_ByteString path;
  if (cloudy) {
    int bumps = style.intensity == 2 ? 8 : 16;
    const CKL_FloatRect box = ellipse ? Reader_WriteCloudyEllipse(path, inner, bumps, 0)
                                      : Reader_WriteCloudyRect(path, inner, bumps, 0);
    if (path.IsEmpty()) return;
    content += boxshapes_detail::Text(path);
    rect = Reader_DeflateRect(box, -px, -py);
    differences = CKL_FloatRect(inner.left - rect.left, rect.right - inner.right,
                                inner.bottom - rect.bottom, rect.top - inner.top);
  } else {
    const CKL_FloatRect s = Reader_DeflateRect(inner, px * 2 / 3, py * 2 / 3);
    if (ellipse) {
      CReader_CircleAnnot::WriteEllipsePathText(path, s.left, s.right, s.bottom, s.top, 0);
      content += boxshapes_detail::Text(path);
    } else {
      const float width = s.right - s.left, height = s.top - s.bottom;
      if (!Reader_IsFiniteRect(s) || !Reader_IsFiniteRect(CKL_FloatRect(0, width, 0, height)))
        return;
      Reader_AppendFixed(content, s.left, 3);
      content += ' ';
      Reader_AppendFixed(content, s.bottom, 3);
      content += ' ';
      Reader_AppendFixed(content, width, 3);
      content += ' ';
      Reader_AppendFixed(content, height, 3);
      content += " re\n";
    }
    rect = inner;
  }
  if (!Reader_IsFiniteRect(rect) || !Reader_IsFiniteRect(differences)) return;
  if (ellipse) content += "h\n";
  content += style.has_interior ? "B\n" : "S\n";
  Reader_WriteRectDifferences(annot->GetAnnotDict(), differences);
  Reader_WriteShapeAppearance(annot, rect, content, style.alpha);
}
