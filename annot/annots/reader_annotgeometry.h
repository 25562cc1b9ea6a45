// Hit tests on annotation outlines shared by the drawing and text markup
// handlers.
#ifndef ANNOT_ANNOTS_READER_ANNOTGEOMETRY_H_
#define ANNOT_ANNOTS_READER_ANNOTGEOMETRY_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"

// Whether (x, y) lies inside the closed outline through points (page
// space), by the crossing number of a ray towards +x: an edge's upper end
// does not count, edges shorter than 0.0001 on both axes are skipped. False
// without points or with fewer than 3.
bool Reader_PointInPolygon(float x, float y, const CKL_ArrayTemplate<CKL_PointF>* points);

#endif  // ANNOT_ANNOTS_READER_ANNOTGEOMETRY_H_
