// The marquee selection of the drawing tools.
#ifndef MARKUP_DRAWING_READER_DRAWINGSELECTION_H_
#define MARKUP_DRAWING_READER_DRAWINGSELECTION_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"

class CReader_PageView;

// Adds every annotation of the page view's page whose subtype is subtype
// and whose window rectangle meets rect (window coordinates) to the
// document's selection, in page order; the first becomes the focus
// annotation. Answers how many were added.
int Reader_SelectAnnotsInRect(CReader_PageView* page_view, const CKL_ByteString& subtype,
                              const KL_RECT& rect);

#endif  // MARKUP_DRAWING_READER_DRAWINGSELECTION_H_
