#include "markup/drawing/annots/reader_shapeappearance.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"

namespace shapeappearance_detail {

constexpr float kByteScale = 0.003921569f;  // 1 / 255
constexpr float kPixelScale = 1.0f / 72;

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

}  // namespace shapeappearance_detail

Reader_ShapeStyle Reader_ReadShapeStyle(CReader_MarkupAnnot* annot) {
  Reader_ShapeStyle style;
  if (!annot) return style;
  annot->GetColor(style.color);
  int32_t none = 1;
  annot->GetInteriorColor(style.interior, none);
  style.has_interior = none == 0;
  annot->GetBorderWidth(style.width);
  annot->GetBorderStyle(style.border_style);
  annot->GetBorderEffect(style.effect);
  annot->GetBorderEffectIntensity(style.intensity);
  annot->GetDashPattern(style.dash);
  annot->GetOpacity(style.opacity);
  style.alpha = static_cast<float>(style.opacity) * 0.01f;
  return style;
}

void Reader_AppendFixed(std::string& out, double value, int decimals) {
  // Wide enough for every double in fixed notation.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc())
    out.append(buffer, result.ptr);
  else
    out += "0";
}

void Reader_AppendPoint(std::string& out, const CKL_PointF& point, const char* op) {
  Reader_AppendFixed(out, point.x, 3);
  out += ' ';
  Reader_AppendFixed(out, point.y, 3);
  out += ' ';
  out += op;
  out += '\n';
}

std::string Reader_ColorLine(uint32_t color, const char* op) {
  using shapeappearance_detail::kByteScale;
  std::string line;
  const float parts[3] = {static_cast<float>(color & 0xFF) * kByteScale,
                          static_cast<float>((color >> 8) & 0xFF) * kByteScale,
                          static_cast<float>((color >> 16) & 0xFF) * kByteScale};
  for (float part : parts) {
    Reader_AppendFixed(line, part, 3);
    line += ' ';
  }
  line += op;
  line += '\n';
  return line;
}

std::string Reader_WidthLine(int32_t width, int32_t join) {
  return std::to_string(width) + " w\n0 J\n" + std::to_string(join) + " j\n";
}

std::string Reader_DashLine(const CReader_DashPattern& pattern) {
  std::string line = "[";
  for (uint32_t i = 0; i < pattern.GetCount(); ++i) {
    if (i) line += ' ';
    line += std::to_string(pattern.GetPair(i).dash) + " " + std::to_string(pattern.GetPair(i).gap);
  }
  line += "]" + std::to_string(pattern.GetPhase()) + " d\n";
  return line;
}

std::string Reader_StyleLines(const Reader_ShapeStyle& style) {
  std::string lines = Reader_ColorLine(style.color, "RG");
  if (style.has_interior) lines += Reader_ColorLine(style.interior, "rg");
  lines += Reader_WidthLine(style.width, 0);
  if (style.border_style == kMarkupBorderDashed) lines += Reader_DashLine(style.dash);
  return lines;
}

std::string Reader_OpacityLine(float alpha) {
  if (alpha == 1.0f) return {};
  return std::string("/") + kReaderShapeStateName + " gs\n";
}

CKL_FloatRect Reader_GrowByPixels(const CKL_FloatRect& rect, float pixels) {
  float dx = 0, dy = 0;
  Reader_PixelSizeToPageUnits(pixels, pixels, &dx, &dy, shapeappearance_detail::kPixelScale);
  return Reader_DeflateRect(rect, -dx, -dy);
}

CKL_FloatRect Reader_AtLeastPixels(const CKL_FloatRect& rect, float pixels) {
  float width = 0, height = 0;
  Reader_PixelSizeToPageUnits(pixels, pixels, &width, &height, shapeappearance_detail::kPixelScale);
  CKL_FloatRect out = rect;
  if (out.right - out.left < width) {
    const float centre = (out.left + out.right) / 2;
    out.left = centre - width / 2;
    out.right = centre + width / 2;
  }
  if (out.top - out.bottom < height) {
    const float centre = (out.bottom + out.top) / 2;
    out.bottom = centre - height / 2;
    out.top = centre + height / 2;
  }
  return out;
}

float Reader_LineEndingSize(int32_t width) {
  const float pixels = width >= 1 ? static_cast<float>(width + 3) : 4.0f;
  float value = 0;
  Reader_PixelsToPageUnits(pixels, &value, shapeappearance_detail::kPixelScale);
  return value * 5;
}

bool Reader_AppendLineEnding(std::string& content, int32_t style, const CKL_PointF& point,
                             const CKL_PointF& direction, float size, bool has_interior,
                             float margin, CKL_FloatRect* box) {
  CKL_ByteString path;
  CKL_FloatRect bounds;
  bool closed = true;
  switch (style) {
    case kReaderLineEndSquare:
      bounds = Reader_WriteLineEndSquare(path, point, direction, size);
      break;
    case kReaderLineEndCircle:
      bounds = Reader_WriteLineEndCircle(path, point, size / 2);
      break;
    case kReaderLineEndDiamond:
      bounds = Reader_WriteLineEndDiamond(path, point, direction, size);
      break;
    case kReaderLineEndOpenArrow:
      bounds = Reader_WriteLineEndOpenArrow(path, point, direction, size);
      closed = false;
      break;
    case kReaderLineEndClosedArrow:
      bounds = Reader_WriteLineEndClosedArrow(path, point, direction, size);
      break;
    case kReaderLineEndButt:
      bounds = Reader_WriteLineEndButt(path, point, direction, size);
      closed = false;
      break;
    case kReaderLineEndROpenArrow:
      bounds = Reader_WriteLineEndROpenArrow(path, point, direction, size);
      closed = false;
      break;
    case kReaderLineEndRClosedArrow:
      bounds = Reader_WriteLineEndRClosedArrow(path, point, direction, size);
      break;
    case kReaderLineEndSlash:
      bounds = Reader_WriteLineEndSlash(path, point, direction, size);
      closed = false;
      break;
    default:
      return false;
  }
  if (path.IsEmpty()) return false;
  content += shapeappearance_detail::Text(path);
  content += closed ? (has_interior ? "h\nB\n" : "h\nS\n") : "S\n";
  if (box) *box = Reader_GrowByPixels(bounds, margin);
  return true;
}

bool Reader_IsFinitePoint(const CKL_PointF& point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

bool Reader_IsFiniteRect(const CKL_FloatRect& rect) {
  return std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.bottom) &&
         std::isfinite(rect.top);
}

bool Reader_WriteShapeAppearance(CReader_MarkupAnnot* annot, const CKL_FloatRect& box,
                                 const std::string& content, float alpha) {
  // A box of numbers no reader parses must not reach "Rect" or the stream.
  if (!annot || !Reader_IsFiniteRect(box) || content.size() > INT32_MAX) return false;
  annot->SetRect(box);
  const CKL_Matrix matrix(1, 0, 0, 1, -box.left, -box.bottom);
  const CKL_ByteString text(content.data(), static_cast<int>(content.size()));
  if (!annot->WriteAppearance(kAppearanceNormal, box, matrix, text, CKL_ByteString(), true))
    return false;
  if (alpha != 1.0f) Reader_SetAppearanceExtGState(alpha, annot->GetAnnotDict());
  annot->ClearCachedAppearance();
  return true;
}
