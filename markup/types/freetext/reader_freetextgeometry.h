// Rectangle helpers of free text annotations and their page functions.
#ifndef MARKUP_TYPES_FREETEXT_READER_FREETEXTGEOMETRY_H_
#define MARKUP_TYPES_FREETEXT_READER_FREETEXTGEOMETRY_H_

#include <cstdint>

#include "base/ckl_rect.h"

class CReader_Page;

// x below left becomes left, above right becomes right; likewise y.
CKL_PointF Reader_ClampPointToRect(const CKL_PointF& point, const CKL_FloatRect& box);
// The normalised rectangle moved back inside the box keeping its size when
// it fits and clip is 0 (left before right, top before bottom); otherwise
// each side that sticks out is cut to the box.
CKL_FloatRect Reader_FitRectInBox(const CKL_FloatRect& rect, const CKL_FloatRect& box,
                                  int32_t clip);
// The smallest rectangle holding both.
CKL_FloatRect Reader_UnionRect(const CKL_FloatRect& a, const CKL_FloatRect& b);

// The bumps of a cloud around the rectangle: (width + height) / 4 for
// intensity 1, else / 6, truncated; at least 2 and at most
// kMaxCloudBumps (a page of the largest size needs fewer). Rectangles with
// coordinates that are not finite give 2.
inline constexpr int32_t kMaxCloudBumps = 10000;
int32_t Reader_GetCloudBumpCount(const CKL_FloatRect& rect, int32_t intensity);

// Knee and end of a callout line from start to the box, the knee margin
// away from the side the start faces.
void Reader_AttachCalloutLine(const CKL_PointF& start, const CKL_FloatRect& box, float margin,
                              CKL_PointF& knee, CKL_PointF& end);

// The margins of "RD" between a text box and the annotation rectangle
// around it (both normalised).
struct CReader_FreeTextMargins;
CReader_FreeTextMargins Reader_GetFreeTextMargins(const CKL_FloatRect& full,
                                                  const CKL_FloatRect& box);

// The page's inherited "Rotate" as stored; 0 when absent.
int32_t Reader_GetPageRotate(CReader_Page* page);
// The page's inherited "MediaBox"; (0, 612, 0, 792) when absent.
CKL_FloatRect Reader_GetPageMediaBox(CReader_Page* page);
// The core page's bounding box; empty without a core page.
CKL_FloatRect Reader_GetPageBBox(CReader_Page* page);

#endif  // MARKUP_TYPES_FREETEXT_READER_FREETEXTGEOMETRY_H_
