// New annotations from a property record: the import of a script's
// property object into a CJS_AnnotPropertyRecord, the subtype codes of the
// type texts, and one builder per creatable subtype that creates the
// annotation on a page and applies the record's values in a fixed order
// through the property writers.
#ifndef SCRIPTING_ANNOTATION_JSANNOT_BUILDERS_H_
#define SCRIPTING_ANNOTATION_JSANNOT_BUILDERS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_Annot;
class CReader_Document;
class CReader_Page;
class CJS_AnnotPropertyRecord;
class Dobject;

// Subtype codes of the type texts (the indexes of kJSAnnotSubtypeNames,
// except that the type text of code 8 is "Polyline").
enum JSAnnot_SubtypeCode : int32_t {
  kJSAnnotTypeCaret = 0,
  kJSAnnotTypeCircle = 1,
  kJSAnnotTypeFileAttachment = 2,
  kJSAnnotTypeFreeText = 3,
  kJSAnnotTypeHighlight = 4,
  kJSAnnotTypeInk = 5,
  kJSAnnotTypeLine = 6,
  kJSAnnotTypePolygon = 7,
  kJSAnnotTypePolyLine = 8,
  kJSAnnotTypeSound = 9,
  kJSAnnotTypeSquare = 10,
  kJSAnnotTypeSquiggly = 11,
  kJSAnnotTypeStamp = 12,
  kJSAnnotTypeStrikeOut = 13,
  kJSAnnotTypeText = 14,
  kJSAnnotTypeUnderline = 15,
};

// The code of a type text, compared exactly; -1 for any other text.
int32_t JSAnnot_SubtypeCodeOf(const CKL_WideString& type);

// Fills every field of the record from the plain object's keys (absent keys
// keep the creation defaults); false for an empty "type", a "page" the
// document does not have, an empty "gestures" Array or a point list that is
// too long. The document is borrowed for the call.
bool JSAnnot_ImportAnnotProperties(CReader_Document* document, Dobject* object,
                                   CJS_AnnotPropertyRecord& record);

// Creates the annotation of the record's subtype code on the record's page
// of the document; null for a code without a builder, a missing page or a
// failed builder. Borrowed result: the page owns it.
CReader_Annot* JSAnnot_CreateFromRecord(CReader_Document* document,
                                        const CJS_AnnotPropertyRecord& record);

// The builders: each creates one annotation on the page and returns it
// (borrowed, the page owns it), or null when the record lacks the list the
// subtype needs (then nothing is created) or the page takes no annotation.
CReader_Annot* JSAnnot_BuildCaret(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildCircle(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildFileAttachment(CReader_Page* page,
                                           const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildHighlight(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildInk(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildLine(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildPolygon(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildPolyLine(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildSquare(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildSquiggly(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildStrikeOut(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildText(CReader_Page* page, const CJS_AnnotPropertyRecord& record);
CReader_Annot* JSAnnot_BuildUnderline(CReader_Page* page, const CJS_AnnotPropertyRecord& record);

// The caret margin of a creation rectangle's edges: one fifth of the width
// cut to a multiple of 0.0002 (0 when it is not finite).
float JSAnnot_CaretMargin(float left, float right);

#endif  // SCRIPTING_ANNOTATION_JSANNOT_BUILDERS_H_
