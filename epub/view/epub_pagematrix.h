// Where a page's points land in the view: the page box moved to its origin,
// then scaled and turned onto the page's rectangle in the frame.
#ifndef EPUB_VIEW_EPUB_PAGEMATRIX_H_
#define EPUB_VIEW_EPUB_PAGEMATRIX_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "platform/ebook/lectrix_api.h"

// From page points (y upwards) to window pixels: box onto rect, turned by
// rotation quarter turns clockwise (0-3). A box without width or height
// maps nothing (the identity).
CKL_Matrix EPUB_PageMatrix(const KL_RECT& rect, const YS_FloatRect& box, int32_t rotation);

#endif  // EPUB_VIEW_EPUB_PAGEMATRIX_H_
