// The transient feedback of the drawing tools and handlers: rubber bands
// drawn with the NOT-XOR mix on the page view's window (drawn a second time
// with the same colour, points and scroll position they erase themselves),
// grips of selected shapes on a DC the caller gives, the line preview with
// its endings drawn through a render device into a tool's page paint, and
// the invalidation of what the feedback covered.
//
// Colours are COLORREF (0x00BBGGRR). Every call that takes the window's DC
// gives it back, and every pen and brush made is selected out and deleted,
// before it returns.
#ifndef MARKUP_DRAWING_FEEDBACK_READER_DRAWINGFEEDBACK_H_
#define MARKUP_DRAWING_FEEDBACK_READER_DRAWINGFEEDBACK_H_

#include <cstdint>
#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_GraphStateData;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_SettingsStore;

// colour XOR 0xAAAAAA: the colour the XOR figures are drawn in.
COLORREF Reader_XorColor(COLORREF color);

// XOR figures; nothing without a page view, a window DC or (rectangle,
// ellipse) for an empty rectangle.
void Reader_DrawXorRect(CReader_PageView* page_view, const RECT& rect, COLORREF color);
void Reader_DrawXorEllipse(CReader_PageView* page_view, const RECT& rect, COLORREF color);
// From page point a to page point b.
void Reader_DrawXorLine(CReader_PageView* page_view, const CKL_PointF& a, const CKL_PointF& b,
                        COLORREF color);
// The vertices of a polygon (closed) or polyline object, moved by (dx, dy)
// device pixels, in the annotation's colour.
void Reader_DrawXorPolygon(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                           int32_t dy);
void Reader_DrawXorPolyline(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                            int32_t dy);
// Every stroke of an ink object, moved by (dx, dy), in the annotation's
// colour as it is (not flipped).
void Reader_DrawXorInk(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                       int32_t dy);

// A selected line with a 7 x 7 grip at each end (filled with the flipped
// colour, else white), under the caller's mix.
void Reader_DrawLineHandles(HDC dc, CReader_PageView* page_view, COLORREF color,
                            const CKL_PointF& a, const CKL_PointF& b, bool filled);
// A selected rectangle's outline and its eight grips.
void Reader_DrawRectHandles(HDC dc, COLORREF color, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, bool filled);

// The line a line or arrow tool drags out, with its endings, from (x1, y1)
// to (x2, y2) device pixels; the dash pattern comes from the section. Only
// border styles 1 and 2 draw a line.
void Reader_DrawLinePreview(CReader_SettingsStore* settings, HDC dc, int32_t border_style,
                            int32_t start_style, int32_t end_style, float thickness, COLORREF color,
                            float x1, float y1, float x2, float y2, CReader_PageView* page_view,
                            const CKL_WideString& section);
// The two endings, stroked with a copy of the line's graph state.
void Reader_DrawLineEndPreview(HDC dc, const CKL_GraphStateData& state, int32_t border_style,
                               int32_t start_style, int32_t end_style, float thickness,
                               COLORREF color, float x1, float y1, float x2, float y2,
                               CReader_PageView* page_view);

// The cloudy outline a cloud or cloudy polygon tool shows while its
// vertices (page points, at least 2) are clicked: 8 bumps per point for
// intensity 2, else 16, each bump's big arc stroked as its own open path
// with the width in pixels.
void Reader_DrawCloudPreview(HDC dc, const CKL_ArrayTemplate<CKL_PointF>& points,
                             CReader_PageView* page_view, COLORREF color, float width,
                             int32_t intensity);
// The bump centres of that preview in page space: along the closed
// outline, a vertex coordinate equal to the previous vertex's taken 0.01
// larger, none past the closing edge.
std::vector<CKL_PointF> Reader_CloudPreviewCentres(const CKL_ArrayTemplate<CKL_PointF>& points,
                                                   int32_t intensity);

// Device points to page points (out emptied first).
void Reader_DeviceToPagePoints(CReader_PageView* page_view, const CKL_ArrayTemplate<POINT>& device,
                               CKL_ArrayTemplate<CKL_PointF>& out);
// The rectangle grown by 5 pixels, invalidated with erase.
void Reader_InvalidateDeviceRect(CReader_PageView* page_view, const RECT& rect);
// The device box of the page points grown by 5 pixels, invalidated with
// erase; nothing for no points.
void Reader_InvalidatePointsRect(CReader_PageView* page_view,
                                 const CKL_ArrayTemplate<CKL_PointF>& points);

#endif  // MARKUP_DRAWING_FEEDBACK_READER_DRAWINGFEEDBACK_H_
