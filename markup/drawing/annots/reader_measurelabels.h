// The measured values of distance, perimeter and area annotations: the
// length or area from the geometry, converted with the scale ratio of the
// "Measure" dictionary and written as the second line of "Contents".
#ifndef MARKUP_DRAWING_ANNOTS_READER_MEASURELABELS_H_
#define MARKUP_DRAWING_ANNOTS_READER_MEASURELABELS_H_

#include "base/ckl_widestring.h"

class CReader_BaseAnnot;
class IReader_App;

// Reads a ratio "a unit1 = b unit2" (for instance "1 in = 2 cm"): the "="
// and the character after it are removed, the rest is cut at its first
// three blanks; a and b are read as the C library's atof does (0 for no
// number) and factor becomes the count of unit1 per inch ("pt" 72, "in" 1,
// "mm" 25.4, "cm" 2.54, "p" 5.9). The caller presets the three values (to
// 1); an empty ratio leaves them, an unknown unit leaves factor.
void Reader_ParseScaleRatio(const CKL_WideString& ratio, float* a, float* b, float* factor);

// The length of the line (without "Vertices") or of the open chain of
// "Vertices" in page units. With a "Measure" dictionary whose "D" starts
// with a number format, line 2 of "Contents" becomes the length in the
// ratio's units and the unit label, and that value is answered; a ratio
// without a number writes 0.00 and answers the page-unit length.
float Reader_UpdateMeasureLabel(IReader_App* app, CReader_BaseAnnot* annot);
// The area of the closed polygon "Vertices", from coordinates truncated to
// integers, with its label written the same way (keeping the unit text of
// the earlier label).
float Reader_UpdateAreaLabel(IReader_App* app, CReader_BaseAnnot* annot);

#endif  // MARKUP_DRAWING_ANNOTS_READER_MEASURELABELS_H_
