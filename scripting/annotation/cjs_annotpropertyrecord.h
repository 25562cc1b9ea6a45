// One record of annotation property values. A delayed change of an
// Annotation object carries its change code, the annotation it changes, the
// value in the field of its property and the annotation's "NM" text (the
// queue key of the base). The creation of new annotations fills the other
// fields from a property object.
#ifndef SCRIPTING_ANNOTATION_CJS_ANNOTPROPERTYRECORD_H_
#define SCRIPTING_ANNOTATION_CJS_ANNOTPROPERTYRECORD_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ckl_widestring.h"
#include "js/api/cjs_document.h"

class CReader_Annot;

// Change codes of delayed property changes (the applier dispatches on them).
enum JSAnnot_ChangeCode : int32_t {
  kJSAnnotName = 0,
  kJSAnnotArrowBegin = 1,
  kJSAnnotArrowEnd = 2,
  kJSAnnotAttachIcon = 3,
  kJSAnnotAuthor = 4,
  kJSAnnotBorderEffectIntensity = 5,
  kJSAnnotBorderEffectStyle = 6,
  kJSAnnotCallout = 7,
  kJSAnnotCaretSymbol = 8,
  kJSAnnotContents = 9,
  kJSAnnotDash = 11,
  kJSAnnotFillColor = 12,
  kJSAnnotGestures = 13,
  kJSAnnotHidden = 14,
  kJSAnnotLeaderExtend = 15,
  kJSAnnotLeaderLength = 16,
  kJSAnnotLineEnding = 17,
  kJSAnnotNoView = 18,
  kJSAnnotPoint = 19,
  kJSAnnotPopupOpen = 21,
  kJSAnnotPopupRect = 22,
  kJSAnnotPrint = 23,
  kJSAnnotReadOnly = 24,
  kJSAnnotRect = 25,
  kJSAnnotSoundIcon = 26,
  kJSAnnotStrokeColor = 27,
  kJSAnnotStyle = 28,
  kJSAnnotSubject = 29,
  kJSAnnotTextFont = 30,
  kJSAnnotTextSize = 31,
  kJSAnnotWidth = 32,
  kJSAnnotAlignment = 33,
  kJSAnnotVertices = 34,
  kJSAnnotQuads = 35,
  kJSAnnotNoteIcon = 36,
  kJSAnnotOpacity = 37,
};

class CJS_AnnotPropertyRecord : public CJS_PendingAnnotChange {
 public:
  explicit CJS_AnnotPropertyRecord(const CKL_WideString& nm) : CJS_PendingAnnotChange(nm) {}
  // A record of a new annotation's properties, every field at its
  // creation default.
  CJS_AnnotPropertyRecord() : CJS_PendingAnnotChange(CKL_WideString()) {}

  int32_t subtypeCode = -1;
  int32_t propertyCode = -1;
  CKL_WideString type;
  // Borrowed; checked against its document before every use.
  CReader_Annot* annot = nullptr;
  // The annotation's GetSerial, which tells it from a later object at the
  // same address.
  uint64_t annotSerial = 0;
  int32_t page = 0;
  int32_t alignment = 0;
  CKL_WideString arrowBegin = u"None";
  CKL_WideString arrowEnd = u"None";
  CKL_WideString attachIcon = u"PushPin";
  CKL_WideString author;
  CKL_WideString caretSymbol;
  CKL_WideString contents;
  std::optional<std::vector<int32_t>> dash;
  uint32_t fillColor = 0xFFFFFFFFu;
  // Also the value of a delayed noView change.
  bool hidden = false;
  int32_t leaderExtend = 0;
  int32_t leaderLength = 0;
  CKL_WideString lineEnding = u"None";
  CKL_WideString noteIcon = u"Note";
  CKL_WideString name;
  int32_t pointX = 0;
  int32_t pointY = 0;
  std::optional<std::vector<float>> points;
  bool popupOpen = false;
  int32_t popupRect[4] = {0, 0, 0, 0};
  bool print = false;
  bool readOnly = false;
  int32_t rect[4] = {0, 0, 0, 0};
  CKL_WideString soundIcon;
  uint32_t strokeColor = 0x000000FFu;
  CKL_WideString style;
  CKL_WideString subject;
  CKL_WideString textFont;
  int32_t textSize = 0;
  int32_t width = 1;
  std::optional<std::vector<float>> vertices;
  std::optional<std::vector<float>> gestures;
  std::optional<std::vector<float>> quads;
  // The numbers of a callout line (two or three points).
  std::optional<std::vector<float>> callout;
  float opacity = 1.0f;
  CKL_WideString borderEffectStyle;
  int32_t borderEffectIntensity = 1;
  // The "NM" key of a new annotation's property object (no builder applies
  // it); a delayed change is queued under the base's "NM" text instead.
  CKL_WideString annotName;
};

#endif  // SCRIPTING_ANNOTATION_CJS_ANNOTPROPERTYRECORD_H_
