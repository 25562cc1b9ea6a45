// The "Measure" dictionary of a measurement annotation: the scale ratio as
// text, the conversion of page units into the real-world unit ("X") and
// the number formats of distances and areas ("D", "A"), so that other
// readers and our own label code can recompute the value.
#ifndef MARKUP_DRAWING_MEASURE_READER_MEASUREDICT_H_
#define MARKUP_DRAWING_MEASURE_READER_MEASUREDICT_H_

#include "base/ckl_widestring.h"
#include "markup/drawing/measure/reader_measuremath.h"

class CPDF_Dictionary;

// The texts of the measuring window's ratio row: page-side number, page
// unit, real-world number, real-world unit, as the fields show them.
struct CReader_MeasureRatioTexts {
  CKL_WideString page_number;
  CKL_WideString page_unit;
  CKL_WideString real_number;
  CKL_WideString real_unit;
};

// "1 inch = 1 ft": the four texts joined with blanks around the "=".
CKL_WideString Reader_MeasureRatioText(const CReader_MeasureRatioTexts& texts);

// Writes "Measure" into the annotation dictionary: an existing "Measure"
// dictionary is reused (its other entries kept), otherwise a new one is
// made; "A", "D", "R", "X", "Type" and "SubType" are (re)written in that
// order. Texts are PDF text strings. False, with the annotation unchanged
// or partly written, when annot is null or memory runs out.
bool Reader_WriteMeasureDict(CPDF_Dictionary* annot, const CReader_MeasureRatioTexts& texts,
                             const CReader_MeasureScale& scale);

#endif  // MARKUP_DRAWING_MEASURE_READER_MEASUREDICT_H_
