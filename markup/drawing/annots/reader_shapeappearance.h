// The frame the appearance writers of the drawing annotations share: the
// style read through the markup base, the colour, width, dash and opacity
// lines that open every stream, margins and minimum sizes in screen pixels,
// the line endings with their painting suffixes, and the closing steps that
// write "Rect", the normal appearance and its opacity state.
//
// Numbers are printed from the float widened to double in the C locale:
// "%.3f" for coordinates and colour components, "%d" for integers.
#ifndef MARKUP_DRAWING_ANNOTS_READER_SHAPEAPPEARANCE_H_
#define MARKUP_DRAWING_ANNOTS_READER_SHAPEAPPEARANCE_H_

#include <cstdint>
#include <string>

#include "base/ckl_rect.h"
#include "markup/base/creader_dashpattern.h"

class CReader_MarkupAnnot;

// The name of the opacity state in the appearances' resources.
inline constexpr const char* kReaderShapeStateName = "KELST";

// The style values of an annotation, with the getters' defaults for absent
// keys.
struct Reader_ShapeStyle {
  uint32_t color = 0;     // "C", 0x00BBGGRR
  uint32_t interior = 0;  // "IC"
  bool has_interior = false;
  int32_t width = 1;         // 0..12
  int32_t border_style = 1;  // 1 solid, 2 dashed ...
  int32_t effect = 0;        // 1 cloudy
  int32_t intensity = 0;
  CReader_DashPattern dash;
  int32_t opacity = 100;  // percent
  float alpha = 1.0f;     // opacity * 0.01
};

// Reads every style value of the annotation. Never fails.
Reader_ShapeStyle Reader_ReadShapeStyle(CReader_MarkupAnnot* annot);

// "%.3f" of the float widened to double, in the C locale.
void Reader_AppendFixed(std::string& out, double value, int decimals);
// "x y m\n" / "x y l\n".
void Reader_AppendPoint(std::string& out, const CKL_PointF& point, const char* op);
// The components (R, G, B, each byte times 0.003921569) and the operator
// ("RG" or "rg").
std::string Reader_ColorLine(uint32_t color, const char* op);
// "%d w\n0 J\n<join> j\n".
std::string Reader_WidthLine(int32_t width, int32_t join);
// "[d g d g]p d\n".
std::string Reader_DashLine(const CReader_DashPattern& pattern);
// The opening lines: stroke colour, fill colour when there is one, the
// width line with join 0 and, for style 2, the dash array.
std::string Reader_StyleLines(const Reader_ShapeStyle& style);
// "/KELST gs\n" when alpha is not 1, else empty.
std::string Reader_OpacityLine(float alpha);

// The rectangle grown by pixels of the screen on each side.
CKL_FloatRect Reader_GrowByPixels(const CKL_FloatRect& rect, float pixels);
// Widened (narrowed never) about its centre to at least pixels of the
// screen in each direction.
CKL_FloatRect Reader_AtLeastPixels(const CKL_FloatRect& rect, float pixels);

// The size of the line endings of a border width.
float Reader_LineEndingSize(int32_t width);
// Writes the ending of the style (1-9) at point, direction pointing
// outwards, appends it with its painting suffix ("h\nS\n", "h\nB\n" with an
// interior colour, "S\n" for the open kinds) and gives its box, grown by
// margin pixels, in box. False with nothing appended for style 0, an
// unknown style or a refused ending.
bool Reader_AppendLineEnding(std::string& content, int32_t style, const CKL_PointF& point,
                             const CKL_PointF& direction, float size, bool has_interior,
                             float margin, CKL_FloatRect* box);

bool Reader_IsFinitePoint(const CKL_PointF& point);
bool Reader_IsFiniteRect(const CKL_FloatRect& rect);

// The closing steps: "Rect" = box, the normal appearance with BBox box,
// Matrix (1, 0, 0, 1, -left, -bottom) and the content (replacing the old
// stream's), the opacity state when alpha is not 1, and the core
// annotation's cached appearance dropped. False, with nothing written, for
// a box that is not finite; false after "Rect" when no stream can be made.
bool Reader_WriteShapeAppearance(CReader_MarkupAnnot* annot, const CKL_FloatRect& box,
                                 const std::string& content, float alpha);

#endif  // MARKUP_DRAWING_ANNOTS_READER_SHAPEAPPEARANCE_H_
