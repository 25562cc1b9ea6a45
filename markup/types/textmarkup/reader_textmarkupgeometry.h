// The geometry the text markup tools compute when they turn selected text
// into annotations: the stored quad order, caret orientation and the caret
// rectangle with its "RD" margin.
#ifndef MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPGEOMETRY_H_
#define MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPGEOMETRY_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

class CPDF_Array;

// centre - tolerance <= value <= centre + tolerance.
bool Reader_TextMarkupInRange(double value, double centre, double tolerance);
// value cut toward zero to n decimals.
float Reader_TextMarkupTruncate(float value, int32_t n);

// For each of count quads (eight floats each, as the text selection gives
// them: lower-left, lower-right, upper-right, upper-left of upright text)
// appends x1 y4 x2 y3 x4 y1 x3 y2 to array when given (upper-left,
// upper-right, lower-left, lower-right), and grows rect over the quad.
void Reader_QuadsToQuadPoints(CKL_FloatRect& rect, const float* quads, int32_t count,
                              CPDF_Array* array);

// The orientation of a caret in text drawn with text_matrix at font_size:
// a-d of the matrix brought to unit length by the font size when larger,
// a three-quarter turn for vertical writing, four decimals, e = f = 0.
CKL_Matrix Reader_CaretOrientationFromText(const CKL_Matrix& text_matrix, float font_size,
                                           bool vertical);
// The orientation read from the corners of a selection quad.
CKL_Matrix Reader_CaretOrientationFromQuad(const float quad[8]);

enum class CaretTurn { kUpright, kUpsideDown, kTurnedPlus90, kTurnedMinus90 };

// The class of orientation; upright text is upside down when the page's
// rotation plus 90 times the view's rotation step is exactly 180.
CaretTurn Reader_CaretTurn(const CKL_Matrix& orientation, int32_t page_rotate, int32_t view_step);

// The caret's "Rect" for a character box and its "RD" margin S.
struct CReader_CaretPlacement {
  CKL_FloatRect rect;
  float margin = 0;
};
CReader_CaretPlacement Reader_PlaceCaret(const CKL_FloatRect& box, CaretTurn turn);

// The zero-width box at the start of the first quad of a replace mark.
CKL_FloatRect Reader_ReplaceCaretBox(const float quad[8]);

#endif  // MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPGEOMETRY_H_
