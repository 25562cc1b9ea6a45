// What a text markup tool writes into a new annotation over selected text:
// the markup over the selection's quads, and the caret at a character box.
// The tool makes the annotation on the page, records undo and tells the
// views; these fill it in and generate its appearance.
#ifndef MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPCREATE_H_
#define MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPCREATE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "markup/types/textmarkup/reader_textmarkupgeometry.h"

class CReader_TextMarkupAnnot;

// The tool's current values for a new annotation.
struct CReader_TextMarkupStyle {
  uint32_t color = 0;      // 0x00BBGGRR
  int32_t opacity = 100;   // percent
  CKL_WideString subject;  // the tool's type title
  CKL_WideString author;   // the login name
};

// "Border" [0 0 1] of integers.
void Reader_SetTextMarkupDefaultBorder(CReader_TextMarkupAnnot* annot);

// Dates, "Subj", "T", "QuadPoints" and "Rect" from count quads (eight
// floats each, lower-left first), colour, opacity, "F" 4, the border,
// then the appearance. False, writing nothing, without quads.
bool Reader_FillTextMarkup(CReader_TextMarkupAnnot* annot, const float* quads, int32_t count,
                           const CReader_TextMarkupStyle& style);

// A caret for the character box: dates, "Subj" and "IT" from the subject,
// "T", colour, opacity, "F" 4, "Rect" and "RD" for the turn, the caret
// matrix, then the appearance.
void Reader_FillCaret(CReader_TextMarkupAnnot* annot, const CKL_FloatRect& box,
                      const CKL_Matrix& orientation, CaretTurn turn,
                      const CReader_TextMarkupStyle& style);

#endif  // MARKUP_TYPES_TEXTMARKUP_READER_TEXTMARKUPCREATE_H_
