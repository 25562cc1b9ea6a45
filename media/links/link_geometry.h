// The geometry and drawing helpers that link tools, the link handler, the
// link object's appearance and the edit-mode handler share: grip squares,
// rubber-band and outline drawing on a page window's device context,
// clamping to the page and small geometric tests. They keep no state.
//
// Device rectangles and points are client pixels (y downwards); page
// rectangles and points are PDF page space (y upwards). Colours are
// 0x00BBGGRR.
#ifndef MEDIA_LINKS_LINK_GEOMETRY_H_
#define MEDIA_LINKS_LINK_GEOMETRY_H_

#include <vector>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_LinkAnnot;
class CReader_PageView;

// Appends 8 grip squares (x-3, y-3, x+3, y+3) in the order top-left,
// top-middle, top-right, right-middle, bottom-right, bottom-middle,
// bottom-left, left-middle; middles at (L+R)/2 and (T+B)/2 truncated.
void Link_MakeGrips(const KL_RECT& rect, std::vector<KL_RECT>& grips);
// Fills the rectangle with the colour, or outlines it with a pen of that
// width and colour.
void Link_DrawRect(HDC dc, const KL_RECT& rect, COLORREF color, bool fill, int pen_width);
// A black line in raster mode NOT: a second call with the same points
// erases it.
void Link_DrawXorLine(HDC dc, const POINT& from, const POINT& to);
// The closed outline through the link's QuadPoints, moved by (dx, dy)
// device pixels, in NOTXORPEN on the page view's window.
void Link_DrawPolylineXor(CReader_LinkAnnot* link, CReader_PageView* page_view, int dx, int dy);
// A line with a 1-pixel geometric solid pen.
void Link_DrawGeometricLine(HDC dc, const POINT& from, const POINT& to, COLORREF color);
// One edge of a quadrilateral selection in colour ^ 0xAAAAAA with a square
// at each end, filled in that colour when focused, else white.
void Link_DrawQuadEdge(HDC dc, CReader_PageView* page_view, COLORREF color, const CKL_PointF& a,
                       const CKL_PointF& b, bool focus);
// Every edge of the link's quadrilateral, the last back to the first.
void Link_DrawQuadSelection(HDC dc, CReader_LinkAnnot* link, CReader_PageView* page_view,
                            COLORREF color, bool focus);
// Invalidates (with erasing) the device bounding box of the page points
// grown by 5 pixels; nothing for an empty list.
void Link_InvalidatePoints(CReader_PageView* page_view, const std::vector<CKL_PointF>& points);
// The rectangle kept inside the page's device rectangle; unchanged without
// a page view.
KL_RECT Link_ClampRectToView(CReader_PageView* page_view, const KL_RECT& rect);
POINT Link_ClampPointToView(CReader_PageView* page_view, const POINT& point);
// The cosine of the angle between the two vectors; NaN for a zero vector.
long double Link_VectorCosine(const CKL_PointF& a, const CKL_PointF& b);
// left <= x <= right and bottom <= y <= top (edges inside).
bool Link_PointInRect(const CKL_PointF& point, const CKL_FloatRect& rect);
// Even-odd test of the point against the polygon through the points; false
// for fewer than 3 points. A vertex at the top of both its edges is
// outside.
bool Link_PointInPolygon(const CKL_PointF& point, const std::vector<CKL_PointF>& polygon);
// width / screen dpi x / scale and height / screen dpi y / scale; scale
// 1/72 gives page units.
void Link_PixelsToPoints(float width, float height, float scale, float* out_width,
                         float* out_height);
// The colour button of the link dialogs: a push-button frame (pressed while
// selected, inactive while disabled or grayed), a 19-pixel swatch of the
// colour at the 3-D edge, moved a pixel right and down while pressed (and,
// with shift_inactive, while inactive), and the focus rectangle. A null
// colour draws empty instead: the picture (borrowed, may be null) with
// white transparent, a pixel smaller when moved.
void Link_DrawColorButton(const DRAWITEMSTRUCT& item, const COLORREF* color, HBITMAP empty_picture,
                          bool shift_inactive);
// Moves every edge inwards by the insets (negative insets grow it), then
// normalises.
CKL_FloatRect Link_DeflateRect(const CKL_FloatRect& rect, float dx, float dy);

#endif  // MEDIA_LINKS_LINK_GEOMETRY_H_
