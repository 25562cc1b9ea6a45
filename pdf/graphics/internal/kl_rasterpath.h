// Paths and strokes handed to AGG's anti-aliased rasteriser. Only the
// rasterising driver's sources include this header (AGG's headers are
// heavy).
#ifndef PDF_GRAPHICS_INTERNAL_KL_RASTERPATH_H_
#define PDF_GRAPHICS_INTERNAL_KL_RASTERPATH_H_

#include <agg_path_storage.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_rasterizer_sl_clip.h>

#include "base/kl_types.h"

class CKL_GraphStateData;
class CKL_Matrix;
class CKL_PathData;

// Clips in doubles before converting to 1/256-pixel integers, so vertices
// far outside the bitmap never reach an integer conversion.
using KL_AggRasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

// The driver's rasteriser with the bitmap's clip box (pixels).
struct KL_Rasterizer {
  KL_AggRasterizer ras;
};

// Fills storage with the path mapped through matrix (may be null): Bezier
// segments flattened, a lone dot moved by +1 in x. False, with storage to
// be ignored, when a mapped coordinate is not finite.
bool KL_BuildRasterPath(agg::path_storage& storage, const CKL_PathData* path,
                        const CKL_Matrix* matrix);
// Adds the stroke outline of path (in units scaled by scale) mapped through
// matrix. False when nothing can be stroked: a degenerate matrix (a stroke
// of no area) or a coordinate that is not finite.
bool KL_RasterizeStroke(KL_AggRasterizer& ras, agg::path_storage& path, const CKL_Matrix* matrix,
                        const CKL_GraphStateData* graph_state, double scale);

#endif  // PDF_GRAPHICS_INTERNAL_KL_RASTERPATH_H_
