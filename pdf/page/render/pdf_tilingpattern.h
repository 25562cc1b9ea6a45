// The cell of a tiling pattern rendered into a bitmap of its own.
#ifndef PDF_PAGE_RENDER_PDF_TILINGPATTERN_H_
#define PDF_PAGE_RENDER_PDF_TILINGPATTERN_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CPDF_RenderStatus;
class CPDF_TilingPattern;

// Returns an owned width x height bitmap (ARGB for coloured patterns, an
// 8-bit mask for uncoloured ones) of the pattern's loaded cell, its BBox
// mapped by the pattern matrix and matrix (object to device) and fitted to
// the bitmap. The content is drawn one level below caller, on its chain of
// statuses and within its object budget. Null when the pattern has no form
// or the bitmap cannot be made. Borrowed: caller and pattern for the call.
std::unique_ptr<CKL_Bitmap> PDF_RenderPatternCell(const CPDF_RenderStatus* caller,
                                                  CPDF_TilingPattern* pattern,
                                                  const CKL_Matrix& matrix, KL_INT32 width,
                                                  KL_INT32 height);

#endif  // PDF_PAGE_RENDER_PDF_TILINGPATTERN_H_
