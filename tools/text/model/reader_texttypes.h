// The small value types the page text model and its runs hand out: the
// caret position, the quadrilateral of a character range and a range of
// character indices.
#ifndef TOOLS_TEXT_MODEL_READER_TEXTTYPES_H_
#define TOOLS_TEXT_MODEL_READER_TEXTTYPES_H_

#include <cstdint>

#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"

class CPDF_TextObject;

// A caret in page space. For horizontal writing the box has zero width (at
// the character's leading or trailing edge, from descent to ascent); for
// vertical writing it has zero height and spans the run's column.
struct CReader_TextCaretPos {
  CKL_FloatRect box;
  // Borrowed: the text object of the caret's run; null when none.
  CPDF_TextObject* text_object = nullptr;
  // The page character index (a run's own operations give its local index).
  int32_t char_index = -1;
  // 1 at the leading edge of the character, 0 at its trailing edge.
  int32_t leading = 0;
};

// Four points (x, y) in page space.
struct CReader_TextQuad {
  float points[8];
};
using CReader_QuadArray = CKL_ArrayTemplate<CReader_TextQuad>;

// Character indices, both ends inclusive.
struct CReader_CharRange {
  int32_t first;
  int32_t last;
};
using CReader_CharRangeArray = CKL_ArrayTemplate<CReader_CharRange>;

#endif  // TOOLS_TEXT_MODEL_READER_TEXTTYPES_H_
