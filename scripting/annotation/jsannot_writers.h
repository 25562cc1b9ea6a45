// The writers of the Annotation properties: each writes one property into
// the annotation's dictionary, without checking the subtype or the right to
// change annotations and without refreshing. The setters, the delayed-change
// applier and the builders of new annotations share them. The document
// argument is not read; a null annotation or one without a dictionary is
// left alone. Point lists hold whole x, y pairs.
#ifndef SCRIPTING_ANNOTATION_JSANNOT_WRITERS_H_
#define SCRIPTING_ANNOTATION_JSANNOT_WRITERS_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"

class CJS_ArrayValue;
class CPDF_Dictionary;
class CReader_Annot;
class CReader_Document;
class CJS_AnnotPropertyRecord;
class CJS_DocumentImpl;
class CJS_PendingAnnotChange;

// Borrowed: the annotation's dictionary, or null.
CPDF_Dictionary* JSAnnot_GetDict(CReader_Annot* annot);

// A number cut toward zero into 32 bits, wrapping; NaN and infinities give 0.
int32_t JSAnnot_ToInt32(double number);
// A colour byte: the low 8 bits of component x 255 + 0.5 cut toward zero;
// a component that is not finite gives 0.
uint8_t JSAnnot_ColorByte(double component);

// A script colour packed as the colour writers take it (red in bits 0-7,
// green 8-15, blue 16-23). A colour array that names its space, as the
// getters and the "color" object give them (["G", g] or ["gray", g],
// ["RGB", r, g, b], ["CMYK", c, m, y, k]), is taken in that space and
// converted to RGB; any other array gives its elements 0 to 2 as red, green
// and blue (an element that is no number gives 0).
uint32_t JSAnnot_PackColor(const CJS_ArrayValue& array);

// Common properties.
void JSAnnot_PutAuthor(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutContents(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutSubject(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutName(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutHidden(CReader_Document*, CReader_Annot* annot, bool on);
void JSAnnot_PutPrint(CReader_Document*, CReader_Annot* annot, bool on);
void JSAnnot_PutNoView(CReader_Document*, CReader_Annot* annot, bool on);
void JSAnnot_PutReadOnly(CReader_Document*, CReader_Annot* annot, bool on);
void JSAnnot_PutRect(CReader_Document*, CReader_Annot* annot, int32_t left, int32_t top,
                     int32_t right, int32_t bottom);
// Only into a "Popup" that is a dictionary.
void JSAnnot_PutPopupRect(CReader_Document*, CReader_Annot* annot, int32_t left, int32_t top,
                          int32_t right, int32_t bottom);
// Opens or closes an annotation's popup part and shows or hides its
// windows in every view; the module that owns the popups installs it.
using JSAnnot_PopupOpener = void (*)(CReader_Annot* annot, bool open);
// Null removes the opener. Never fails.
void JSAnnot_SetPopupOpener(JSAnnot_PopupOpener opener);
// Hands the change to the installed opener; nothing without a "Popup" key
// or without an opener.
void JSAnnot_PutPopupOpen(CReader_Document*, CReader_Annot* annot, bool open);

// Colours, opacity and border. Colours are packed RGB: red in bits 0-7,
// green 8-15, blue 16-23.
void JSAnnot_PutStrokeColor(CReader_Document*, CReader_Annot* annot, uint32_t color);
void JSAnnot_PutFillColor(CReader_Document*, CReader_Annot* annot, uint32_t color);
void JSAnnot_PutOpacity(CReader_Document*, CReader_Annot* annot, float opacity);
void JSAnnot_PutWidth(CReader_Document*, CReader_Annot* annot, int32_t width);
void JSAnnot_PutStyle(CReader_Document*, CReader_Annot* annot, const CKL_WideString& style);
void JSAnnot_PutDash(CReader_Document*, CReader_Annot* annot, const std::vector<int32_t>& dash);
void JSAnnot_PutBorderEffectStyle(CReader_Document*, CReader_Annot* annot,
                                  const CKL_WideString& style);
void JSAnnot_PutBorderEffectIntensity(CReader_Document*, CReader_Annot* annot, int32_t intensity);

// Geometry.
void JSAnnot_PutPoint(CReader_Document*, CReader_Annot* annot, int32_t x, int32_t y);
void JSAnnot_PutLeaderLength(CReader_Document*, CReader_Annot* annot, int32_t length);
void JSAnnot_PutLeaderExtend(CReader_Document*, CReader_Annot* annot, int32_t extend);
void JSAnnot_PutVertices(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list);
void JSAnnot_PutQuads(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list);
// Appends one stroke to "InkList".
void JSAnnot_PutGestures(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list);
// "CL" := the numbers.
void JSAnnot_PutCallout(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list);
// Place the start and end point of a line's "L"; true.
bool JSAnnot_PutLineStart(CReader_Annot* annot, float x, float y);
bool JSAnnot_PutLineEnd(CReader_Annot* annot, float x, float y);

// Line endings, icons and free-text settings.
bool JSAnnot_IsLineEndingName(const CKL_WideString& text);
void JSAnnot_PutArrowBegin(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutArrowEnd(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutLineEnding(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutNoteIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutAttachIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutSoundIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutTextFont(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);
void JSAnnot_PutTextSize(CReader_Document*, CReader_Annot* annot, int32_t size);
void JSAnnot_PutAlignment(CReader_Document*, CReader_Annot* annot, int32_t alignment);
void JSAnnot_PutCaretSymbol(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text);

// Writes the value of the record's change code into the record's
// annotation; false for a code without a writer. No checks.
bool JSAnnot_WriteRecordValue(CReader_Document* document, const CJS_AnnotPropertyRecord& record);
// The delayed-change applier: a record whose annotation is no longer one of
// the document's, or whose document has closed, is dropped unapplied.
void JSAnnot_ApplyPropertyChange(CJS_DocumentImpl* document, CJS_PendingAnnotChange& record);

#endif  // SCRIPTING_ANNOTATION_JSANNOT_WRITERS_H_
