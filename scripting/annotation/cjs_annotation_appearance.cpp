// The Annotation properties of colours, opacity and border, geometry, line
// endings, icons and free-text settings.
#include <cmath>
#include <limits>
#include <new>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "js/api/cjs_arrayvalue.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "scripting/annotation/cjs_annotation.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/jsannot_writers.h"

namespace cjs_annotation_appearance {

using namespace jsannot_subtype;

constexpr uint32_t kFillSubtypes = kCircle | kFreeText | kLine | kPolygon | kPolyLine | kSquare;
constexpr uint32_t kWidthSubtypes = kCircle | kFreeText | kInk | kLine | kSquare;
constexpr uint32_t kDashSubtypes = kFillSubtypes | kInk;
constexpr uint32_t kMarkupTextSubtypes = kHighlight | kSquiggly | kStrikeOut | kUnderline;

CKL_WideString NameText(const CKL_ByteString& bytes) {
  CKL_WideString text;
  PDF_TextStringToWide(text, bytes);
  return text;
}

// The array's numbers as script numbers through single precision.
void PutNumbers(CJS_ArrayValue& out, const CPDF_Array* array) {
  for (int32_t i = 0; i < array->GetCount(); ++i)
    out.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromFloat(array->GetNumber(i)));
}

// A null array puts an empty script array.
void PutNumberArray(CJS_PropertyValue& value, const CPDF_Array* array) {
  CJS_ArrayValue out;
  if (array) PutNumbers(out, array);
  out.GetArray();
  value.PutArray(out);
}

bool ReadColor(const CJS_PropertyValue& value, uint32_t& color) {
  CJS_ArrayValue array;
  value.GetArray(array);
  color = JSAnnot_PackColor(array);
  return true;
}

// A coordinate as a single-precision real; false for one that is not a
// finite number there.
bool ToCoordinate(const CJS_TypedValue& element, float& out) {
  const double number = element.ToNumber();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

// The point list of an Array of [x, y] Arrays. Elements that are no Array,
// have fewer than two elements or a coordinate that is not finite are left
// out, so that
// only whole pairs are written. False for a list that is too long or
// cannot be held.
bool ReadPointList(const CJS_PropertyValue& value, uint32_t& length, std::vector<float>& list) {
  CJS_ArrayValue array;
  value.GetArray(array);
  length = array.GetLength();
  if (length > kCJS_MaxWalkedArrayLength) return false;
  try {
    list.reserve(static_cast<size_t>(length) * 2);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint32_t i = 0; i < length; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    CJS_ArrayValue point;
    if (!element.ConvertToArray(point) || point.GetLength() < 2) continue;
    CJS_TypedValue x_value, y_value;
    point.GetElement(0, x_value);
    point.GetElement(1, y_value);
    float x = 0, y = 0;
    if (!ToCoordinate(x_value, x) || !ToCoordinate(y_value, y)) continue;
    list.push_back(x);
    list.push_back(y);
  }
  return true;
}

}  // namespace cjs_annotation_appearance

using namespace cjs_annotation_appearance;

bool CJS_AnnotationImpl::ColorProperty(CJS_PropertyValue& value, const char* key, int32_t code,
                                       uint32_t CJS_AnnotPropertyRecord::*field) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    CPDF_Array* array = dict->GetArray(key);
    const int32_t count = array ? array->GetCount() : 0;
    static constexpr const char16_t* kSpaces[] = {u"T", u"gray", nullptr, u"RGB", u"CMYK"};
    if (count > 4 || !kSpaces[count]) return true;
    CJS_ArrayValue out;
    out.SetElement(0, CJS_TypedValue::FromWideString(kSpaces[count]));
    for (int32_t i = 0; i < count; ++i)
      out.SetElement(static_cast<uint32_t>(i + 1), CJS_TypedValue::FromFloat(array->GetNumber(i)));
    value.PutArray(out);
    return true;
  }
  if (!modifiable_) return false;
  CJS_AnnotPropertyRecord record = NewRecord(code);
  ReadColor(value, record.*field);
  return Commit(record, true);
}

bool CJS_AnnotationImpl::strokeColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return ColorProperty(value, "C", kJSAnnotStrokeColor, &CJS_AnnotPropertyRecord::strokeColor);
}

bool CJS_AnnotationImpl::fillColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!Applies(kFillSubtypes)) return false;
  return ColorProperty(value, "IC", kJSAnnotFillColor, &CJS_AnnotPropertyRecord::fillColor);
}

bool CJS_AnnotationImpl::opacity(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    value.PutDouble(dict->GetNumber("CA"));
    return true;
  }
  if (!modifiable_) return false;
  double number = 0;
  value.GetDouble(number);
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotOpacity);
  record.opacity = static_cast<float>(number);
  return Commit(record, true);
}

bool CJS_AnnotationImpl::width(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!LiveDict() || !Applies(kWidthSubtypes)) return false;
  if (value.IsGetting()) {
    auto* base = dynamic_cast<CReader_BaseAnnot*>(annot_);
    value.PutInt(base ? base->GetBorderWidth() : 1);
    return true;
  }
  return SetField(value, kJSAnnotWidth, &CJS_AnnotPropertyRecord::width, true);
}

bool CJS_AnnotationImpl::style(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    CPDF_Dictionary* border = dict->GetDict("BS");
    const CKL_ByteString letter = border ? border->GetString("S") : CKL_ByteString();
    value.PutWideStringObject(letter.IsEmpty() ? CKL_WideString(u"S") : NameText(letter));
    return true;
  }
  return SetField(value, kJSAnnotStyle, &CJS_AnnotPropertyRecord::style, true);
}

bool CJS_AnnotationImpl::dash(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kDashSubtypes)) return false;
  CPDF_Dictionary* border = dict->GetDict("BS");
  if (!border) return false;
  if (value.IsGetting()) {
    PutNumberArray(value, border->GetArray("D"));
    return true;
  }
  if (!modifiable_) return false;
  CJS_ArrayValue array;
  value.GetArray(array);
  const uint32_t length = array.GetLength();
  if (length > kCJS_MaxWalkedArrayLength) return false;
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotDash);
  try {
    record.dash.emplace();
    record.dash->reserve(length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint32_t i = 0; i < length; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    record.dash->push_back(element.ToInteger());
  }
  return Commit(record, true);
}

bool CJS_AnnotationImpl::borderEffectStyle(CJS_ContextKey*, CJS_PropertyValue& value,
                                           CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    CPDF_Dictionary* effect = dict->GetDict("BE");
    value.PutWideStringObject(effect ? NameText(effect->GetString("S"))
                                     : CKL_WideString(u"nothing"));
    return true;
  }
  return SetField(value, kJSAnnotBorderEffectStyle, &CJS_AnnotPropertyRecord::borderEffectStyle,
                  true);
}

bool CJS_AnnotationImpl::borderEffectIntensity(CJS_ContextKey*, CJS_PropertyValue& value,
                                               CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict) return false;
  if (value.IsGetting()) {
    if (CPDF_Dictionary* effect = dict->GetDict("BE"))
      value.PutInt(JSAnnot_ToInt32(effect->GetNumber("I")));
    return true;
  }
  return SetField(value, kJSAnnotBorderEffectIntensity,
                  &CJS_AnnotPropertyRecord::borderEffectIntensity, true);
}

bool CJS_AnnotationImpl::point(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kFileAttachment | kSound | kText)) return false;
  if (value.IsGetting()) {
    const CKL_FloatRect rect = dict->GetRect("Rect");
    CJS_ArrayValue out;
    out.SetElement(0, CJS_TypedValue::FromFloat(rect.left));
    out.SetElement(1, CJS_TypedValue::FromFloat(rect.bottom));
    value.PutArray(out);
    return true;
  }
  if (!modifiable_) return false;
  CJS_ArrayValue array;
  value.GetArray(array);
  CJS_TypedValue x, y;
  array.GetElement(0, x);
  array.GetElement(1, y);
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotPoint);
  record.pointX = x.ToInteger();
  record.pointY = y.ToInteger();
  return Commit(record, true);
}

bool CJS_AnnotationImpl::points(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kLine)) return false;
  if (value.IsSetting()) return false;
  CPDF_Array* line = dict->GetArray("L");
  if (!line || line->GetCount() != 4) return true;
  CJS_ArrayValue out;
  for (uint32_t i = 0; i < 2; ++i) {
    CJS_ArrayValue pair;
    pair.SetElement(0, CJS_TypedValue::FromFloat(line->GetNumber(static_cast<int32_t>(2 * i))));
    pair.SetElement(1, CJS_TypedValue::FromFloat(line->GetNumber(static_cast<int32_t>(2 * i + 1))));
    out.SetElement(i, CJS_TypedValue::FromArray(pair));
  }
  value.PutArray(out);
  return true;
}

bool CJS_AnnotationImpl::IntegerProperty(CJS_PropertyValue& value, uint32_t subtypes,
                                         const char* key, int32_t code,
                                         int32_t CJS_AnnotPropertyRecord::*field, bool refresh) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(subtypes)) return false;
  if (value.IsGetting()) {
    value.PutInt(JSAnnot_ToInt32(dict->GetNumber(key)));
    return true;
  }
  return SetField(value, code, field, refresh);
}

bool CJS_AnnotationImpl::leaderLength(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IntegerProperty(value, kLine, "LL", kJSAnnotLeaderLength,
                         &CJS_AnnotPropertyRecord::leaderLength, false);
}

bool CJS_AnnotationImpl::leaderExtend(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IntegerProperty(value, kLine, "LLE", kJSAnnotLeaderExtend,
                         &CJS_AnnotPropertyRecord::leaderExtend, false);
}

bool CJS_AnnotationImpl::PointListProperty(
    CJS_PropertyValue& value, int32_t code,
    std::optional<std::vector<float>> CJS_AnnotPropertyRecord::*field, bool at_least_one) {
  if (!modifiable_) return false;
  uint32_t length = 0;
  std::vector<float> list;
  if (!ReadPointList(value, length, list)) return false;
  if (at_least_one && length == 0) return false;
  CJS_AnnotPropertyRecord record = NewRecord(code);
  record.*field = std::move(list);
  return Commit(record, true);
}

// An empty list reads as an empty text.
bool CJS_AnnotationImpl::NumberListProperty(
    CJS_PropertyValue& value, uint32_t subtypes, const char* key, int32_t code,
    std::optional<std::vector<float>> CJS_AnnotPropertyRecord::*field) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(subtypes)) return false;
  if (value.IsGetting()) {
    CPDF_Array* list = dict->GetArray(key);
    if (!list || list->GetCount() == 0)
      value.PutWideStringObject(CKL_WideString());
    else
      PutNumberArray(value, list);
    return true;
  }
  return PointListProperty(value, code, field, false);
}

bool CJS_AnnotationImpl::vertices(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NumberListProperty(value, kPolygon | kPolyLine, "Vertices", kJSAnnotVertices,
                            &CJS_AnnotPropertyRecord::vertices);
}

bool CJS_AnnotationImpl::quads(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return NumberListProperty(value, kMarkupTextSubtypes, "QuadPoints", kJSAnnotQuads,
                            &CJS_AnnotPropertyRecord::quads);
}

bool CJS_AnnotationImpl::gestures(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kInk)) return false;
  if (value.IsGetting()) {
    CPDF_Array* strokes = dict->GetArray("InkList");
    if (!strokes || strokes->GetCount() == 0) {
      value.PutWideStringObject(CKL_WideString());
      return true;
    }
    CJS_ArrayValue out;
    for (int32_t i = 0; i < strokes->GetCount(); ++i) {
      CPDF_Array* stroke = strokes->GetArray(i);
      if (!stroke) continue;
      CJS_ArrayValue numbers;
      PutNumbers(numbers, stroke);
      numbers.GetArray();
      out.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromArray(numbers));
    }
    out.GetArray();
    value.PutArray(out);
    return true;
  }
  return PointListProperty(value, kJSAnnotGestures, &CJS_AnnotPropertyRecord::gestures, true);
}

bool CJS_AnnotationImpl::callout(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kFreeText)) return false;
  if (value.IsGetting()) {
    if (!dict->HasKey("CL")) {
      value.PutWideStringObject(CKL_WideString());
      return true;
    }
    PutNumberArray(value, dict->GetArray("CL"));
    return true;
  }
  if (!modifiable_) return false;
  CJS_ArrayValue array;
  value.GetArray(array);
  const uint32_t length = array.GetLength();
  if (length != 4 && length != 6) return false;
  CJS_AnnotPropertyRecord record = NewRecord(kJSAnnotCallout);
  record.callout.emplace();
  for (uint32_t i = 0; i < length; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    float number = 0;
    if (!ToCoordinate(element, number)) number = 0;
    record.callout->push_back(number);
  }
  return Commit(record, true);
}

// The line endings of "LE" read only from an array of two names.
bool CJS_AnnotationImpl::ArrowProperty(CJS_PropertyValue& value, int32_t index, int32_t code,
                                       CKL_WideString CJS_AnnotPropertyRecord::*field) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kLine | kPolyLine)) return false;
  if (value.IsGetting()) {
    CPDF_Array* endings = dict->GetArray("LE");
    value.PutWideStringObject(endings && endings->GetCount() == 2
                                  ? NameText(endings->GetString(index))
                                  : CKL_WideString(u"None"));
    return true;
  }
  return SetField(value, code, field, true);
}

bool CJS_AnnotationImpl::arrowBegin(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return ArrowProperty(value, 0, kJSAnnotArrowBegin, &CJS_AnnotPropertyRecord::arrowBegin);
}

bool CJS_AnnotationImpl::arrowEnd(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return ArrowProperty(value, 1, kJSAnnotArrowEnd, &CJS_AnnotPropertyRecord::arrowEnd);
}

bool CJS_AnnotationImpl::lineEnding(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kFreeText)) return false;
  if (value.IsGetting()) {
    // An "LE" that is no array (a single name) counts as absent.
    CPDF_Array* endings = dict->GetArray("LE");
    if (!endings) {
      value.PutWideStringObject(u"None");
    } else if (endings->GetCount() < 2) {
      value.PutWideStringObject(CKL_WideString());
    } else {
      const CKL_ByteString bytes = endings->GetString(1);
      value.PutWideStringObject(CKL_WideString::FromUTF8(bytes, bytes.GetLength()));
    }
    return true;
  }
  return SetField(value, kJSAnnotLineEnding, &CJS_AnnotPropertyRecord::lineEnding, false);
}

bool CJS_AnnotationImpl::IconProperty(CJS_PropertyValue& value, uint32_t subtypes, const char* key,
                                      const char16_t* fallback, int32_t code,
                                      CKL_WideString CJS_AnnotPropertyRecord::*field,
                                      bool refresh) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(subtypes)) return false;
  if (value.IsGetting()) {
    const CKL_ByteString icon = dict->GetString(key);
    value.PutWideStringObject(icon.IsEmpty() ? CKL_WideString(fallback) : NameText(icon));
    return true;
  }
  return SetField(value, code, field, refresh);
}

bool CJS_AnnotationImpl::noteIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IconProperty(value, kText, "Name", u"Note", kJSAnnotNoteIcon,
                      &CJS_AnnotPropertyRecord::noteIcon, true);
}
bool CJS_AnnotationImpl::attachIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IconProperty(value, kFileAttachment, "Name", u"PushPin", kJSAnnotAttachIcon,
                      &CJS_AnnotPropertyRecord::attachIcon, true);
}
bool CJS_AnnotationImpl::soundIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IconProperty(value, kSound, "Name", u"Speaker", kJSAnnotSoundIcon,
                      &CJS_AnnotPropertyRecord::soundIcon, true);
}
bool CJS_AnnotationImpl::caretSymbol(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() && LiveDict() && Applies(kCaret) && modifiable_) {
    CKL_WideString text;
    value.GetWideString(text);
    if (!text.IsEmpty() && text != u"P" && text != u"S") return false;
  }
  return IconProperty(value, kCaret, "Sy", u"None", kJSAnnotCaretSymbol,
                      &CJS_AnnotPropertyRecord::caretSymbol, false);
}

bool CJS_AnnotationImpl::alignment(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return IntegerProperty(value, kFreeText, "Q", kJSAnnotAlignment,
                         &CJS_AnnotPropertyRecord::alignment, true);
}

bool CJS_AnnotationImpl::textFont(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kFreeText)) return false;
  if (value.IsGetting()) {
    CKL_ByteString name;
    KL_FLOAT size = 0;
    CPDF_DefaultAppearance(dict->GetString("DA")).GetFont(name, size);
    // Each byte of the resource name widened.
    CKL_WideString text;
    for (int i = 0; i < name.GetLength(); ++i)
      text += CKL_WideString(static_cast<char16_t>(name[i]));
    value.PutWideStringObject(text);
    return true;
  }
  return SetField(value, kJSAnnotTextFont, &CJS_AnnotPropertyRecord::textFont, true);
}

bool CJS_AnnotationImpl::textSize(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kFreeText)) return false;
  if (value.IsGetting()) {
    CKL_ByteString name;
    KL_FLOAT size = 0;
    CPDF_DefaultAppearance(dict->GetString("DA")).GetFont(name, size);
    value.PutInt(JSAnnot_ToInt32(size));
    return true;
  }
  return SetField(value, kJSAnnotTextSize, &CJS_AnnotPropertyRecord::textSize, true);
}

bool CJS_AnnotationImpl::doCaption(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !Applies(kLine)) return false;
  if (value.IsGetting()) {
    CPDF_Object* caption = dict->GetRawValue("Cap");
    value.PutBool(caption && caption->IsBoolean() && dict->GetBoolean("Cap", 0) != 0);
    return true;
  }
  if (!modifiable_) return false;
  bool on = false;
  value.GetBool(on);
  // Written at once, also while the delay is on.
  dict->PutBoolean("Cap", on);
  return true;
}
