// What the Circle and Square objects share: the rectangle differences "RD"
// that keep a cloudy border's margin out of the shape, the inner rectangle
// they leave, the tool defaults and the appearance stream of an ellipse or
// a rectangle inside its "Rect", plain or cloudy.
#ifndef MARKUP_DRAWING_ANNOTS_READER_BOXSHAPES_H_
#define MARKUP_DRAWING_ANNOTS_READER_BOXSHAPES_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_MarkupAnnot;
class CReader_SettingsStore;

// "RD" as (left, bottom, right, top) differences from the array's elements
// 0 to 3 (stored in the order of "Rect"); zeros when absent.
CKL_FloatRect Reader_ReadRectDifferences(const CPDF_Dictionary* dict);
// Writes "RD" as [left bottom right top].
void Reader_WriteRectDifferences(CPDF_Dictionary* dict, const CKL_FloatRect& differences);
// "Rect" with each side moved in by its difference, normalised.
CKL_FloatRect Reader_BoxShapeInnerRect(CReader_MarkupAnnot* annot);
// "Rect" := inner grown by the current "RD"; "RD" is kept.
void Reader_BoxShapeSetInnerRect(CReader_MarkupAnnot* annot, const CKL_FloatRect& inner);
// The tool defaults into section, in the order the Oval and Rectangle
// tools read them.
void Reader_SaveBoxShapeDefaults(CReader_MarkupAnnot* annot, CReader_SettingsStore* store,
                                 const CKL_WideString& section);
// Rewrites "RD", "Rect" and the normal appearance: an ellipse (ending with
// "h") or one "re" inside the inner rectangle, or a cloudy border around
// it. When a number is not finite or the cloud cannot be drawn, nothing is
// written.
void Reader_WriteBoxShapeAppearance(CReader_MarkupAnnot* annot, bool ellipse);

#endif  // MARKUP_DRAWING_ANNOTS_READER_BOXSHAPES_H_
