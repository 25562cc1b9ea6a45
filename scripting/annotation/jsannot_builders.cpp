#include "scripting/annotation/jsannot_builders.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <new>
#include <span>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_writers.h"

namespace jsannot_builders_detail {

// ---- Import ----------------------------------------------------------------

struct SubtypeRow {
  const char16_t* type;
  int32_t code;
};
constexpr SubtypeRow kSubtypeCodes[] = {
    {u"Caret", kJSAnnotTypeCaret},
    {u"Circle", kJSAnnotTypeCircle},
    {u"FileAttachment", kJSAnnotTypeFileAttachment},
    {u"FreeText", kJSAnnotTypeFreeText},
    {u"Highlight", kJSAnnotTypeHighlight},
    {u"Ink", kJSAnnotTypeInk},
    {u"Line", kJSAnnotTypeLine},
    {u"Polygon", kJSAnnotTypePolygon},
    {u"Polyline", kJSAnnotTypePolyLine},
    {u"Sound", kJSAnnotTypeSound},
    {u"Square", kJSAnnotTypeSquare},
    {u"Squiggly", kJSAnnotTypeSquiggly},
    {u"Stamp", kJSAnnotTypeStamp},
    {u"StrikeOut", kJSAnnotTypeStrikeOut},
    {u"Text", kJSAnnotTypeText},
    {u"Underline", kJSAnnotTypeUnderline},
};

// The object's own value of the key; empty (absent) for none or undefined.
CJS_TypedValue ImportValue(Dobject* object, const char16_t* key) {
  JSValue* value = JSEngine_GetProperty(object, key);
  if (!value) return CJS_TypedValue();
  CJS_TypedValue typed = JSApi_TypedValueFromEngine(value);
  if (typed.GetType() == kJSApiTypeUndefined) return CJS_TypedValue();
  return typed;
}

bool ImportPresent(const CJS_TypedValue& value) { return value.GetType() != kJSApiTypeNone; }

void ImportText(Dobject* object, const char16_t* key, CKL_WideString& out) {
  const CJS_TypedValue value = ImportValue(object, key);
  if (ImportPresent(value)) out = value.ToWideString();
}

void ImportInteger(Dobject* object, const char16_t* key, int32_t& out) {
  const CJS_TypedValue value = ImportValue(object, key);
  if (ImportPresent(value)) out = value.ToInteger();
}

void ImportFlag(Dobject* object, const char16_t* key, bool& out) {
  const CJS_TypedValue value = ImportValue(object, key);
  if (ImportPresent(value)) out = value.ToBool();
}

// The key's Array; false when the value is none.
bool ImportArray(Dobject* object, const char16_t* key, CJS_ArrayValue& array) {
  const CJS_TypedValue value = ImportValue(object, key);
  return ImportPresent(value) && value.ConvertToArray(array);
}

int32_t ElementInteger(const CJS_ArrayValue& array, uint32_t index) {
  CJS_TypedValue element;
  array.GetElement(index, element);
  return element.ToInteger();
}

// The key's colour packed as the colour properties pack it; false when the
// key holds no Array.
bool ImportColor(Dobject* object, const char16_t* key, uint32_t& out) {
  CJS_ArrayValue array;
  if (!ImportArray(object, key, array)) return false;
  out = JSAnnot_PackColor(array);
  return true;
}

bool ImportCoordinate(const CJS_TypedValue& value, float& out) {
  const double number = value.ToNumber();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

// The point [x, y] of an Array element; false for an element that is no
// Array of at least two finite numbers.
bool ImportPoint(const CJS_ArrayValue& array, uint32_t index, float& x, float& y) {
  CJS_TypedValue element;
  array.GetElement(index, element);
  CJS_ArrayValue point;
  if (!element.ConvertToArray(point) || point.GetLength() < 2) return false;
  CJS_TypedValue x_value, y_value;
  point.GetElement(0, x_value);
  point.GetElement(1, y_value);
  return ImportCoordinate(x_value, x) && ImportCoordinate(y_value, y);
}

enum class PointListRead { kAbsent, kRead, kTooLong };

// A point list of [x, y] Arrays. Elements that are no such point are left
// out, so only whole pairs reach the record, as the Annotation setters do.
PointListRead ImportPointList(Dobject* object, const char16_t* key, std::vector<float>& list,
                              uint32_t& length) {
  CJS_ArrayValue array;
  if (!ImportArray(object, key, array)) return PointListRead::kAbsent;
  length = array.GetLength();
  if (length > kCJS_MaxWalkedArrayLength) return PointListRead::kTooLong;
  list.reserve(static_cast<size_t>(length) * 2);
  for (uint32_t i = 0; i < length; ++i) {
    float x = 0, y = 0;
    if (!ImportPoint(array, i, x, y)) continue;
    list.push_back(x);
    list.push_back(y);
  }
  return PointListRead::kRead;
}

// ---- Builders --------------------------------------------------------------

enum class CreationRectForm { kRect, kPoint, kZero };

enum class BuilderStep {
  kArrowBegin,
  kArrowEnd,
  kAuthor,
  kContents,
  kStyle,
  kDash,
  kBorderEffect,
  kFillColor,
  kHidden,
  kName,
  kPopupOpen,
  kPopupRect,
  kPrint,
  kReadOnly,
  kStrokeColor,
  kSubject,
  kWidth,
  kOpacity,
  kNoteIcon,
  kAttachIcon,
  kVertices,
  kGestures,
  kQuads,
  kCaretMargins,
};

// The list a subtype cannot be made without.
enum class RequiredList { kNone, kPoints, kVertices, kGestures, kQuads };

struct BuilderRecipe {
  const char* subtype;
  CreationRectForm form;
  // Text notes and file attachments keep the handler's border width.
  bool widen_border;
  RequiredList required;
  std::span<const BuilderStep> steps;
};

using BStep = BuilderStep;
constexpr BuilderStep kLineSteps[] = {
    BStep::kArrowBegin, BStep::kArrowEnd,  BStep::kAuthor,   BStep::kContents,    BStep::kStyle,
    BStep::kDash,       BStep::kFillColor, BStep::kHidden,   BStep::kName,        BStep::kPopupOpen,
    BStep::kPopupRect,  BStep::kPrint,     BStep::kReadOnly, BStep::kStrokeColor, BStep::kSubject,
    BStep::kWidth,      BStep::kOpacity};
constexpr BuilderStep kCircleSteps[] = {
    BStep::kAuthor,       BStep::kContents,  BStep::kStyle,  BStep::kDash,
    BStep::kBorderEffect, BStep::kFillColor, BStep::kHidden, BStep::kName,
    BStep::kPopupOpen,    BStep::kPopupRect, BStep::kPrint,  BStep::kReadOnly,
    BStep::kStrokeColor,  BStep::kSubject,   BStep::kWidth,  BStep::kOpacity};
constexpr BuilderStep kPolygonSteps[] = {BStep::kAuthor,       BStep::kContents, BStep::kStyle,
                                         BStep::kBorderEffect, BStep::kDash,     BStep::kFillColor,
                                         BStep::kHidden,       BStep::kName,     BStep::kPopupOpen,
                                         BStep::kPopupRect,    BStep::kPrint,    BStep::kReadOnly,
                                         BStep::kStrokeColor,  BStep::kSubject,  BStep::kWidth,
                                         BStep::kOpacity,      BStep::kVertices};
constexpr BuilderStep kPolyLineSteps[] = {
    BStep::kAuthor,    BStep::kContents, BStep::kStyle,    BStep::kDash,
    BStep::kFillColor, BStep::kHidden,   BStep::kName,     BStep::kPopupOpen,
    BStep::kPopupRect, BStep::kPrint,    BStep::kReadOnly, BStep::kStrokeColor,
    BStep::kSubject,   BStep::kWidth,    BStep::kOpacity,  BStep::kVertices};
constexpr BuilderStep kInkSteps[] = {
    BStep::kAuthor,    BStep::kContents, BStep::kHidden,   BStep::kName,        BStep::kPopupOpen,
    BStep::kPopupRect, BStep::kPrint,    BStep::kReadOnly, BStep::kStrokeColor, BStep::kSubject,
    BStep::kWidth,     BStep::kOpacity,  BStep::kGestures};
constexpr BuilderStep kCaretSteps[] = {BStep::kAuthor,    BStep::kContents,     BStep::kStyle,
                                       BStep::kDash,      BStep::kHidden,       BStep::kName,
                                       BStep::kPopupOpen, BStep::kPopupRect,    BStep::kPrint,
                                       BStep::kReadOnly,  BStep::kStrokeColor,  BStep::kSubject,
                                       BStep::kWidth,     BStep::kCaretMargins, BStep::kOpacity};
constexpr BuilderStep kTextMarkupSteps[] = {
    BStep::kAuthor,      BStep::kContents,  BStep::kStyle,     BStep::kDash,  BStep::kHidden,
    BStep::kName,        BStep::kPopupOpen, BStep::kPopupRect, BStep::kPrint, BStep::kReadOnly,
    BStep::kStrokeColor, BStep::kSubject,   BStep::kWidth,     BStep::kQuads, BStep::kOpacity};
constexpr BuilderStep kTextSteps[] = {
    BStep::kAuthor,      BStep::kContents,  BStep::kStyle,     BStep::kDash,     BStep::kHidden,
    BStep::kName,        BStep::kPopupOpen, BStep::kPopupRect, BStep::kPrint,    BStep::kReadOnly,
    BStep::kStrokeColor, BStep::kSubject,   BStep::kWidth,     BStep::kNoteIcon, BStep::kOpacity};
constexpr BuilderStep kFileAttachmentSteps[] = {
    BStep::kAuthor,     BStep::kHidden,   BStep::kName,        BStep::kPopupOpen, BStep::kPopupRect,
    BStep::kPrint,      BStep::kReadOnly, BStep::kStrokeColor, BStep::kSubject,   BStep::kWidth,
    BStep::kAttachIcon, BStep::kContents, BStep::kOpacity};

constexpr BuilderRecipe kLineRecipe{"Line", CreationRectForm::kZero, true, RequiredList::kPoints,
                                    kLineSteps};
constexpr BuilderRecipe kCircleRecipe{"Circle", CreationRectForm::kRect, true, RequiredList::kNone,
                                      kCircleSteps};
constexpr BuilderRecipe kSquareRecipe{"Square", CreationRectForm::kRect, true, RequiredList::kNone,
                                      kCircleSteps};
constexpr BuilderRecipe kPolygonRecipe{"Polygon", CreationRectForm::kZero, true,
                                       RequiredList::kVertices, kPolygonSteps};
constexpr BuilderRecipe kPolyLineRecipe{"PolyLine", CreationRectForm::kZero, true,
                                        RequiredList::kVertices, kPolyLineSteps};
constexpr BuilderRecipe kInkRecipe{"Ink", CreationRectForm::kRect, true, RequiredList::kGestures,
                                   kInkSteps};
constexpr BuilderRecipe kCaretRecipe{"Caret", CreationRectForm::kRect, true, RequiredList::kNone,
                                     kCaretSteps};
constexpr BuilderRecipe kHighlightRecipe{"Highlight", CreationRectForm::kRect, true,
                                         RequiredList::kQuads, kTextMarkupSteps};
constexpr BuilderRecipe kSquigglyRecipe{"Squiggly", CreationRectForm::kRect, true,
                                        RequiredList::kQuads, kTextMarkupSteps};
constexpr BuilderRecipe kStrikeOutRecipe{"StrikeOut", CreationRectForm::kRect, true,
                                         RequiredList::kQuads, kTextMarkupSteps};
constexpr BuilderRecipe kUnderlineRecipe{"Underline", CreationRectForm::kRect, true,
                                         RequiredList::kQuads, kTextMarkupSteps};
constexpr BuilderRecipe kTextRecipe{"Text", CreationRectForm::kPoint, false, RequiredList::kNone,
                                    kTextSteps};
constexpr BuilderRecipe kFileAttachmentRecipe{"FileAttachment", CreationRectForm::kPoint, false,
                                              RequiredList::kNone, kFileAttachmentSteps};

bool HasRequired(const BuilderRecipe& recipe, const CJS_AnnotPropertyRecord& r) {
  switch (recipe.required) {
    case RequiredList::kNone:
      return true;
    case RequiredList::kPoints:
      return r.points && r.points->size() >= 4;
    case RequiredList::kVertices:
      return r.vertices.has_value();
    case RequiredList::kGestures:
      return r.gestures.has_value();
    case RequiredList::kQuads:
      return r.quads.has_value();
  }
  return false;
}

CKL_FloatRect CreationRect(CreationRectForm form, const CJS_AnnotPropertyRecord& r) {
  switch (form) {
    case CreationRectForm::kRect:
      // Script order: left, top, right, bottom.
      return CKL_FloatRect(static_cast<float>(r.rect[0]), static_cast<float>(r.rect[2]),
                           static_cast<float>(r.rect[3]), static_cast<float>(r.rect[1]));
    case CreationRectForm::kPoint: {
      const int64_t x = r.pointX, y = r.pointY;
      return CKL_FloatRect(static_cast<float>(x), static_cast<float>(x + 20), static_cast<float>(y),
                           static_cast<float>(y + 20));
    }
    case CreationRectForm::kZero:
      break;
  }
  return CKL_FloatRect(0, 0, 0, 0);
}

void ApplyStep(BuilderStep step, CReader_Document* d, CReader_BaseAnnot* a,
               const CJS_AnnotPropertyRecord& r, float caret_margin) {
  switch (step) {
    case BuilderStep::kArrowBegin:
      JSAnnot_PutArrowBegin(d, a, r.arrowBegin);
      break;
    case BuilderStep::kArrowEnd:
      JSAnnot_PutArrowEnd(d, a, r.arrowEnd);
      break;
    case BuilderStep::kAuthor:
      if (!r.author.IsEmpty()) JSAnnot_PutAuthor(d, a, r.author);
      break;
    case BuilderStep::kContents:
      if (!r.contents.IsEmpty()) JSAnnot_PutContents(d, a, r.contents);
      break;
    case BuilderStep::kStyle:
      if (!r.style.IsEmpty() && r.style != u"S")
        JSAnnot_PutStyle(d, a, r.style);
      else
        a->SetBorderStyle(kBorderSolid);
      break;
    case BuilderStep::kDash:
      if (r.dash) JSAnnot_PutDash(d, a, *r.dash);
      break;
    case BuilderStep::kBorderEffect:
      if (r.borderEffectStyle == u"C") {
        JSAnnot_PutBorderEffectStyle(d, a, r.borderEffectStyle);
        JSAnnot_PutBorderEffectIntensity(
            d, a,
            r.borderEffectIntensity < 0
                ? 0
                : (r.borderEffectIntensity > 2 ? 2 : r.borderEffectIntensity));
      }
      break;
    case BuilderStep::kFillColor:
      if (r.fillColor != 0xFFFFFFFFu) JSAnnot_PutFillColor(d, a, r.fillColor);
      break;
    case BuilderStep::kHidden:
      if (r.hidden) JSAnnot_PutHidden(d, a, true);
      break;
    case BuilderStep::kName:
      if (!r.name.IsEmpty()) JSAnnot_PutName(d, a, r.name);
      break;
    case BuilderStep::kPopupOpen:
      if (r.popupOpen) JSAnnot_PutPopupOpen(d, a, true);
      break;
    case BuilderStep::kPopupRect: {
      const int64_t width = int64_t{r.popupRect[2]} - r.popupRect[0];
      const int64_t height = int64_t{r.popupRect[3]} - r.popupRect[1];
      if (width > 0 || height > 0)
        JSAnnot_PutPopupRect(d, a, r.popupRect[0], r.popupRect[1], r.popupRect[2], r.popupRect[3]);
      break;
    }
    case BuilderStep::kPrint:
      JSAnnot_PutPrint(d, a, r.print);
      break;
    case BuilderStep::kReadOnly:
      if (r.readOnly) JSAnnot_PutReadOnly(d, a, true);
      break;
    case BuilderStep::kStrokeColor:
      JSAnnot_PutStrokeColor(d, a, r.strokeColor);
      break;
    case BuilderStep::kSubject:
      if (!r.subject.IsEmpty()) JSAnnot_PutSubject(d, a, r.subject);
      break;
    case BuilderStep::kWidth:
      JSAnnot_PutWidth(d, a, r.width);
      break;
    case BuilderStep::kOpacity:
      JSAnnot_PutOpacity(d, a, r.opacity);
      break;
    case BuilderStep::kNoteIcon:
      JSAnnot_PutNoteIcon(d, a, r.noteIcon);
      break;
    case BuilderStep::kAttachIcon:
      JSAnnot_PutAttachIcon(d, a, r.attachIcon);
      break;
    case BuilderStep::kVertices:
      JSAnnot_PutVertices(d, a, *r.vertices);
      break;
    case BuilderStep::kGestures:
      JSAnnot_PutGestures(d, a, *r.gestures);
      break;
    case BuilderStep::kQuads:
      JSAnnot_PutQuads(d, a, *r.quads);
      break;
    case BuilderStep::kCaretMargins:
      if (CPDF_Dictionary* dict = a->GetAnnotDict())
        dict->PutRect("RD", CKL_FloatRect(caret_margin, caret_margin, caret_margin, caret_margin));
      break;
  }
}

// The caret's appearance is drawn inside its margins.
void PlaceCaretAppearance(CReader_BaseAnnot* annot, float margin) {
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CPDF_Dictionary* appearance = dict ? dict->GetDict("AP") : nullptr;
  CPDF_Stream* normal = appearance ? appearance->GetStream("N") : nullptr;
  CPDF_Dictionary* stream_dict = normal ? normal->GetDict() : nullptr;
  if (!stream_dict) return;
  stream_dict->Remove("Matrix");
  stream_dict->PutMatrix("Matrix", CKL_Matrix(1, 0, 0, 1, margin, margin));
}

CReader_Annot* BuildFromRecipe(CReader_Page* page, const CJS_AnnotPropertyRecord& r,
                               const BuilderRecipe& recipe) {
  // A subtype without its list is refused before anything is created, so a
  // failed addAnnot leaves the page as it was.
  if (!page || !HasRequired(recipe, r)) return nullptr;
  CReader_Document* document = page->GetDocument();
  const CKL_FloatRect rect = CreationRect(recipe.form, r);
  const bool caret = &recipe == &kCaretRecipe;
  const float margin = caret ? JSAnnot_CaretMargin(rect.left, rect.right) : 0.0f;
  CReader_Annot* made = page->CreateAnnot(CKL_ByteString(recipe.subtype), rect);
  auto* annot = dynamic_cast<CReader_BaseAnnot*>(made);
  if (!annot) return nullptr;
  if (recipe.required == RequiredList::kPoints) {
    JSAnnot_PutLineStart(annot, (*r.points)[0], (*r.points)[1]);
    JSAnnot_PutLineEnd(annot, (*r.points)[2], (*r.points)[3]);
  }
  annot->SetFlags(4);
  if (recipe.widen_border) annot->SetBorderWidth(2);
  for (BuilderStep step : recipe.steps) ApplyStep(step, document, annot, r, margin);
  annot->ResetAppearance();
  if (caret) PlaceCaretAppearance(annot, margin);
  page->InvalidateAnnot(nullptr, made);
  return made;
}

}  // namespace jsannot_builders_detail

using namespace jsannot_builders_detail;

int32_t JSAnnot_SubtypeCodeOf(const CKL_WideString& type) {
  for (const SubtypeRow& row : kSubtypeCodes) {
    if (type == row.type) return row.code;
  }
  return -1;
}

float JSAnnot_CaretMargin(float left, float right) {
  const double margin = std::floor(static_cast<double>((right - left) * 1000.0f)) * 0.0002f;
  return std::isfinite(margin) ? static_cast<float>(margin) : 0.0f;
}

bool JSAnnot_ImportAnnotProperties(CReader_Document* document, Dobject* object,
                                   CJS_AnnotPropertyRecord& r) {
  if (!document || !object) return false;
  try {
    ImportText(object, u"type", r.type);
    if (r.type.IsEmpty()) return false;
    ImportInteger(object, u"page", r.page);
    if (r.page < 0 || r.page > document->GetPageCount() - 1) return false;
    ImportInteger(object, u"alignment", r.alignment);
    ImportText(object, u"arrowBegin", r.arrowBegin);
    ImportText(object, u"arrowEnd", r.arrowEnd);
    ImportText(object, u"attachIcon", r.attachIcon);
    ImportText(object, u"author", r.author);
    ImportText(object, u"borderEffectStyle", r.borderEffectStyle);
    ImportInteger(object, u"borderEffectIntensity", r.borderEffectIntensity);
    ImportText(object, u"caretSymbol", r.caretSymbol);
    ImportText(object, u"contents", r.contents);

    CJS_ArrayValue array;
    if (ImportArray(object, u"dash", array)) {
      r.dash.emplace();
      const uint32_t length = array.GetLength();
      if (length == 1 || length == 2) {
        for (uint32_t i = 0; i < length; ++i) r.dash->push_back(ElementInteger(array, i));
      }
    }
    if (!ImportColor(object, u"fillColor", r.fillColor)) r.fillColor = 0xFFFFFFFFu;

    std::vector<float> list;
    uint32_t length = 0;
    switch (ImportPointList(object, u"gestures", list, length)) {
      case PointListRead::kTooLong:
        return false;
      case PointListRead::kRead:
        if (length < 1) return false;
        r.gestures = std::move(list);
        break;
      case PointListRead::kAbsent:
        break;
    }

    ImportFlag(object, u"hidden", r.hidden);
    ImportInteger(object, u"leaderExtend", r.leaderExtend);
    ImportText(object, u"lineEnding", r.lineEnding);
    ImportText(object, u"noteIcon", r.noteIcon);
    ImportText(object, u"name", r.name);
    if (const CJS_TypedValue opacity = ImportValue(object, u"opacity"); ImportPresent(opacity)) {
      // A number that is no finite single-precision value would reach the
      // file as garbage; it keeps the full opacity.
      float number = 1.0f;
      if (ImportCoordinate(opacity, number)) r.opacity = number;
    }

    array = CJS_ArrayValue();
    if (ImportArray(object, u"point", array)) {
      r.pointX = ElementInteger(array, 0);
      r.pointY = ElementInteger(array, 1);
    }
    // Only the form the points property reads, [[x1, y1], [x2, y2]], gives
    // a line its end points.
    array = CJS_ArrayValue();
    if (ImportArray(object, u"points", array) && array.GetLength() == 2) {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (ImportPoint(array, 0, x1, y1) && ImportPoint(array, 1, x2, y2))
        r.points = std::vector<float>{x1, y1, x2, y2};
    }
    ImportFlag(object, u"popupOpen", r.popupOpen);
    array = CJS_ArrayValue();
    if (ImportArray(object, u"popupRect", array)) {
      for (uint32_t i = 0; i < 4; ++i) r.popupRect[i] = ElementInteger(array, i);
    }
    ImportFlag(object, u"print", r.print);

    list.clear();
    switch (ImportPointList(object, u"quads", list, length)) {
      case PointListRead::kTooLong:
        return false;
      case PointListRead::kRead:
        r.quads = std::move(list);
        break;
      case PointListRead::kAbsent:
        break;
    }
    ImportFlag(object, u"readOnly", r.readOnly);
    array = CJS_ArrayValue();
    if (ImportArray(object, u"rect", array)) {
      for (uint32_t i = 0; i < 4; ++i) r.rect[i] = ElementInteger(array, i);
    }
    ImportText(object, u"soundIcon", r.soundIcon);
    if (!ImportColor(object, u"strokeColor", r.strokeColor)) r.strokeColor = 0x000000FFu;
    ImportText(object, u"style", r.style);
    ImportText(object, u"subject", r.subject);
    ImportText(object, u"textFont", r.textFont);
    ImportInteger(object, u"textSize", r.textSize);
    ImportInteger(object, u"width", r.width);

    list = std::vector<float>();
    switch (ImportPointList(object, u"vertices", list, length)) {
      case PointListRead::kTooLong:
        return false;
      case PointListRead::kRead:
        r.vertices = std::move(list);
        break;
      case PointListRead::kAbsent:
        break;
    }
    r.subtypeCode = JSAnnot_SubtypeCodeOf(r.type);
    CKL_WideString nm;
    ImportText(object, u"NM", nm);
    r.annotName = nm;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CReader_Annot* JSAnnot_CreateFromRecord(CReader_Document* document,
                                        const CJS_AnnotPropertyRecord& record) {
  CReader_Page* page = document ? document->GetPage(record.page) : nullptr;
  if (!page) return nullptr;
  switch (record.subtypeCode) {
    case kJSAnnotTypeCaret:
      return JSAnnot_BuildCaret(page, record);
    case kJSAnnotTypeCircle:
      return JSAnnot_BuildCircle(page, record);
    case kJSAnnotTypeFileAttachment:
      return JSAnnot_BuildFileAttachment(page, record);
    case kJSAnnotTypeHighlight:
      return JSAnnot_BuildHighlight(page, record);
    case kJSAnnotTypeInk:
      return JSAnnot_BuildInk(page, record);
    case kJSAnnotTypeLine:
      return JSAnnot_BuildLine(page, record);
    case kJSAnnotTypePolygon:
      return JSAnnot_BuildPolygon(page, record);
    case kJSAnnotTypePolyLine:
      return JSAnnot_BuildPolyLine(page, record);
    case kJSAnnotTypeSquare:
      return JSAnnot_BuildSquare(page, record);
    case kJSAnnotTypeSquiggly:
      return JSAnnot_BuildSquiggly(page, record);
    case kJSAnnotTypeStrikeOut:
      return JSAnnot_BuildStrikeOut(page, record);
    case kJSAnnotTypeText:
      return JSAnnot_BuildText(page, record);
    case kJSAnnotTypeUnderline:
      return JSAnnot_BuildUnderline(page, record);
    default:
      // FreeText, Sound, Stamp and unknown texts have no builder.
      return nullptr;
  }
}

CReader_Annot* JSAnnot_BuildCaret(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kCaretRecipe);
}
CReader_Annot* JSAnnot_BuildCircle(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kCircleRecipe);
}
CReader_Annot* JSAnnot_BuildFileAttachment(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kFileAttachmentRecipe);
}
CReader_Annot* JSAnnot_BuildHighlight(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kHighlightRecipe);
}
CReader_Annot* JSAnnot_BuildInk(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kInkRecipe);
}
CReader_Annot* JSAnnot_BuildLine(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kLineRecipe);
}
CReader_Annot* JSAnnot_BuildPolygon(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kPolygonRecipe);
}
CReader_Annot* JSAnnot_BuildPolyLine(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kPolyLineRecipe);
}
CReader_Annot* JSAnnot_BuildSquare(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kSquareRecipe);
}
CReader_Annot* JSAnnot_BuildSquiggly(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kSquigglyRecipe);
}
CReader_Annot* JSAnnot_BuildStrikeOut(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kStrikeOutRecipe);
}
CReader_Annot* JSAnnot_BuildText(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kTextRecipe);
}
CReader_Annot* JSAnnot_BuildUnderline(CReader_Page* page, const CJS_AnnotPropertyRecord& r) {
  return BuildFromRecipe(page, r, kUnderlineRecipe);
}
