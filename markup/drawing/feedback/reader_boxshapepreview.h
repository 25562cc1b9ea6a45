// What the Oval and Rectangle tools draw while a shape is dragged out, and
// the outline their handlers give the router while a shape is resized or
// moved: the ellipse inscribed in a window rectangle as 13 Bezier points,
// the rectangle itself, and the cloudy border computed in page units and
// mapped to the window.
#ifndef MARKUP_DRAWING_FEEDBACK_READER_BOXSHAPEPREVIEW_H_
#define MARKUP_DRAWING_FEEDBACK_READER_BOXSHAPEPREVIEW_H_

#include <array>
#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "markup/base/creader_dashpattern.h"
#include "platform/system/win_types.h"

class CKL_GraphStateData;
class CKL_PathData;
class CKL_RenderDevice;
class CReader_AnnotHandlerMgr;
class CReader_PageView;
class CReader_SettingsStore;

// The defaults a preview is drawn with, read again at every paint.
struct Reader_BoxShapePreviewStyle {
  int32_t thickness = 2;
  uint32_t color = 0x0000FF;  // COLORREF
  int32_t border_type = 1;    // 1 solid, 2 dashed, 3-5 other styles, 6 cloudy
  int32_t intensity = 2;      // 0..2
  CReader_DashPattern dash;
};

// "Thickness", "Color", "BorderType", "CloudyPattern" (clamped to 0-2,
// 2 when absent) and "DashPattern" of the section. Never fails; a null
// store gives the defaults.
Reader_BoxShapePreviewStyle Reader_ReadBoxShapePreviewStyle(CReader_SettingsStore* store,
                                                            const CKL_WideString& section);

// The ellipse inscribed in rect (top the smaller y): a move-to to
// (left, cy) and four quarter arcs of (control, control, end) through the
// top, right and bottom middles back to (left, cy); cx = left + width / 2
// and cy = top + height / 2 in integers.
std::array<CKL_PointF, 13> Reader_EllipseWindowPoints(const KL_RECT& rect);

// The plain outline appended to path: that ellipse, or the closed
// rectangle with the corners start and end.
void Reader_AppendPlainBoxPath(CKL_PathData& path, bool ellipse, const KL_RECT& rect,
                               const POINT& start, const POINT& end);

// The bump centres of a cloudy border around the ellipse inscribed in rect
// or along its edges, in page units: 8 bumps for intensity 2, else 16.
std::vector<CKL_PointF> Reader_BoxCloudCentres(bool ellipse, const CKL_FloatRect& rect,
                                               int32_t intensity);

// The cloudy outline of the window rectangle, computed on its page
// rectangle and mapped to the window point by point. Every bump's arc
// starts a figure of its own, so nothing joins two bumps that the created
// appearance does not draw. False, with nothing appended, for a page
// rectangle that is empty or not finite.
bool Reader_AppendCloudyBoxPath(CKL_PathData& path, bool ellipse, CReader_PageView* page_view,
                                const KL_RECT& rect, int32_t intensity);

// The stroke of the preview at zoom: width zoom x 1.33333 x thickness and,
// for the dashed style, the first one or two pattern pairs as dashes of
// dash x zoom + 2 and gaps of gap x zoom + 1 pixels.
void Reader_BoxShapePreviewState(const Reader_BoxShapePreviewStyle& style, double zoom,
                                 CKL_GraphStateData& state);

// The preview of the drag rectangle with one DrawPath on the device:
// identity matrix, transparent fill, the colour opaque. Styles 3, 4 and 5
// draw nothing. Answers whether something was drawn.
bool Reader_DrawBoxShapePreview(CKL_RenderDevice& device, CReader_PageView* page_view, bool ellipse,
                                const KL_RECT& rect, const POINT& start, const POINT& end,
                                const Reader_BoxShapePreviewStyle& style);

// The drag feedback of a shape's rectangle (window pixels) added to the
// handler manager's path: the ellipse's 13 points, or a move-to and four
// line-tos around the rectangle. Nothing without a manager.
void Reader_AddBoxShapeFeedback(CReader_AnnotHandlerMgr* manager, CReader_PageView* page_view,
                                bool ellipse, const KL_RECT& rect);

#endif  // MARKUP_DRAWING_FEEDBACK_READER_BOXSHAPEPREVIEW_H_
