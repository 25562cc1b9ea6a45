#include "scripting/annotation/jsannot_writers.h"

#include <cmath>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_typedvalue.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "widgets/cpwl_color.h"

namespace jsannot_writers_detail {

// The popup windows belong to the markup annotations, which sit beside
// the script classes rather than below them; their module hands in the
// opener.
JSAnnot_PopupOpener g_popup_opener = nullptr;

CKL_ByteString TextBytes(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(text), text.GetLength());
  return bytes;
}

void PutText(CReader_Annot* annot, const char* key, const CKL_WideString& text) {
  if (CPDF_Dictionary* dict = JSAnnot_GetDict(annot)) dict->PutString(key, TextBytes(text));
}

void PutNameText(CReader_Annot* annot, const char* key, const CKL_WideString& text) {
  if (CPDF_Dictionary* dict = JSAnnot_GetDict(annot)) dict->PutName(key, TextBytes(text));
}

void PutFlag(CReader_Annot* annot, int32_t bit, bool on) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  int32_t flags = JSAnnot_ToInt32(dict->GetNumber("F"));
  flags = on ? (flags | bit) : (flags & ~bit);
  dict->PutInteger("F", flags);
}

void PutColor(CReader_Annot* annot, const char* key, uint32_t color) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return;
  constexpr float kByte = 1.0f / 255.0f;
  for (int shift = 0; shift <= 16; shift += 8)
    array->AppendNumber(static_cast<float>((color >> shift) & 0xFF) * kByte);
  dict->Put(key, array);
}

// The dictionary under the key, made and put when absent; null when the
// key holds something else that is no dictionary and memory runs out.
CPDF_Dictionary* SubDict(CPDF_Dictionary* dict, const char* key) {
  if (CPDF_Dictionary* sub = dict->GetDict(key)) return sub;
  CPDF_Dictionary* sub = CPDF_Dictionary::Create();
  if (!sub) return nullptr;
  dict->Put(key, sub);
  return dict->GetDict(key);
}

CPDF_Array* NumberArray(const std::vector<float>& list) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (float number : list) array->AppendNumber(number);
  return array;
}

// The array under the key, made and put when absent or of another kind.
CPDF_Array* ArrayFor(CPDF_Dictionary* dict, const char* key) {
  if (CPDF_Array* array = dict->GetArray(key)) return array;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  dict->Put(key, array);
  return dict->GetArray(key);
}

void ReplaceNumber(CPDF_Array* array, int32_t index, float number, int32_t count) {
  if (index < count) {
    array->RemoveAt(index);
    array->InsertAt(index, CPDF_Number::CreateFloat(number));
  } else {
    array->AppendNumber(number);
  }
}

// Rewrites the font operator of "DA"; stores only a changed string.
void RewriteFont(CReader_Annot* annot, const CKL_ByteString* new_name, const float* new_size) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  const CKL_ByteString before = dict->GetString("DA");
  CPDF_DefaultAppearance da(before);
  CKL_ByteString name;
  KL_FLOAT size = 0;
  da.GetFont(name, size);
  da.SetFont(new_name ? *new_name : name, new_size ? *new_size : size);
  if (da.GetString() != before) dict->PutString("DA", da.GetString());
}

}  // namespace jsannot_writers_detail

using namespace jsannot_writers_detail;

CPDF_Dictionary* JSAnnot_GetDict(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

int32_t JSAnnot_ToInt32(double number) {
  if (!std::isfinite(number)) return 0;
  double wrapped = std::fmod(std::trunc(number), 4294967296.0);
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

uint8_t JSAnnot_ColorByte(double component) {
  if (!std::isfinite(component)) return 0;
  double wrapped = std::fmod(std::trunc(component * 255 + 0.5), 256.0);
  if (wrapped < 0) wrapped += 256.0;
  return static_cast<uint8_t>(wrapped);
}

uint32_t JSAnnot_PackColor(const CJS_ArrayValue& array) {
  auto component = [&array](uint32_t index) {
    CJS_TypedValue element;
    array.GetElement(index, element);
    return element.ToNumber();
  };
  CJS_TypedValue first;
  array.GetElement(0, first);
  const CKL_WideString space = first.ToWideString();
  CPWL_Color color;
  if (space == u"G" || space == u"gray") {
    const auto gray = static_cast<float>(component(1));
    color = CPWL_Color(PWL_COLORTYPE_RGB, gray, gray, gray);
  } else if (space == u"RGB") {
    color = CPWL_Color(PWL_COLORTYPE_RGB, static_cast<float>(component(1)),
                       static_cast<float>(component(2)), static_cast<float>(component(3)));
  } else if (space == u"CMYK") {
    color = CPWL_Color(PWL_COLORTYPE_CMYK, static_cast<float>(component(1)),
                       static_cast<float>(component(2)), static_cast<float>(component(3)),
                       static_cast<float>(component(4)));
  }
  if (color.type != PWL_COLORTYPE_TRANSPARENT) {
    color.ConvertColorType(PWL_COLORTYPE_RGB);
    return JSAnnot_ColorByte(color.c1) | (uint32_t{JSAnnot_ColorByte(color.c2)} << 8) |
           (uint32_t{JSAnnot_ColorByte(color.c3)} << 16);
  }
  uint32_t packed = 0;
  for (uint32_t i = 0; i < 3; ++i) packed |= uint32_t{JSAnnot_ColorByte(component(i))} << (8 * i);
  return packed;
}

void JSAnnot_PutAuthor(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutText(annot, "T", text);
}
void JSAnnot_PutContents(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutText(annot, "Contents", text);
}
void JSAnnot_PutSubject(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutText(annot, "Subj", text);
}
void JSAnnot_PutName(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutText(annot, "NM", text);
}
void JSAnnot_PutHidden(CReader_Document*, CReader_Annot* annot, bool on) { PutFlag(annot, 2, on); }
void JSAnnot_PutPrint(CReader_Document*, CReader_Annot* annot, bool on) { PutFlag(annot, 4, on); }
void JSAnnot_PutNoView(CReader_Document*, CReader_Annot* annot, bool on) { PutFlag(annot, 32, on); }
void JSAnnot_PutReadOnly(CReader_Document*, CReader_Annot* annot, bool on) {
  PutFlag(annot, 64, on);
}

void JSAnnot_PutRect(CReader_Document*, CReader_Annot* annot, int32_t left, int32_t top,
                     int32_t right, int32_t bottom) {
  if (CPDF_Dictionary* dict = JSAnnot_GetDict(annot))
    dict->PutRect("Rect", CKL_FloatRect(static_cast<float>(left), static_cast<float>(right),
                                        static_cast<float>(bottom), static_cast<float>(top)));
}

void JSAnnot_PutPopupRect(CReader_Document*, CReader_Annot* annot, int32_t left, int32_t top,
                          int32_t right, int32_t bottom) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Dictionary* popup = dict ? dict->GetDict("Popup") : nullptr;
  if (!popup) return;
  popup->PutRect("Rect", CKL_FloatRect(static_cast<float>(left), static_cast<float>(right),
                                       static_cast<float>(bottom), static_cast<float>(top)));
}

void JSAnnot_SetPopupOpener(JSAnnot_PopupOpener opener) {
  jsannot_writers_detail::g_popup_opener = opener;
}

void JSAnnot_PutPopupOpen(CReader_Document*, CReader_Annot* annot, bool open) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict || !dict->HasKey("Popup")) return;
  if (JSAnnot_PopupOpener opener = jsannot_writers_detail::g_popup_opener) opener(annot, open);
}

void JSAnnot_PutStrokeColor(CReader_Document*, CReader_Annot* annot, uint32_t color) {
  PutColor(annot, "C", color);
}
void JSAnnot_PutFillColor(CReader_Document*, CReader_Annot* annot, uint32_t color) {
  PutColor(annot, "IC", color);
}

void JSAnnot_PutOpacity(CReader_Document*, CReader_Annot* annot, float opacity) {
  if (CPDF_Dictionary* dict = JSAnnot_GetDict(annot)) dict->PutNumber("CA", opacity);
}

void JSAnnot_PutWidth(CReader_Document*, CReader_Annot* annot, int32_t width) {
  if (auto* base = dynamic_cast<CReader_BaseAnnot*>(annot)) base->SetBorderWidth(width);
}

void JSAnnot_PutStyle(CReader_Document*, CReader_Annot* annot, const CKL_WideString& style) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict || style.GetLength() != 1) return;
  const char16_t letter = style[0];
  if (letter != u'S' && letter != u'D' && letter != u'B' && letter != u'I' && letter != u'U')
    return;
  if (CPDF_Dictionary* border = SubDict(dict, "BS"))
    border->PutName("S", CKL_ByteString(static_cast<char>(letter)));
}

void JSAnnot_PutDash(CReader_Document*, CReader_Annot* annot, const std::vector<int32_t>& dash) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Dictionary* border = dict ? SubDict(dict, "BS") : nullptr;
  if (!border) return;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return;
  for (int32_t number : dash) array->AppendNumber(static_cast<float>(number));
  border->Put("D", array);
}

void JSAnnot_PutBorderEffectStyle(CReader_Document*, CReader_Annot* annot,
                                  const CKL_WideString& style) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Dictionary* effect = dict ? SubDict(dict, "BE") : nullptr;
  if (effect) effect->PutName("S", style == u"C" ? "C" : "S");
}

void JSAnnot_PutBorderEffectIntensity(CReader_Document*, CReader_Annot* annot, int32_t intensity) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Dictionary* effect = dict ? SubDict(dict, "BE") : nullptr;
  if (effect) effect->PutInteger("I", intensity);
}

void JSAnnot_PutPoint(CReader_Document*, CReader_Annot* annot, int32_t x, int32_t y) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  CKL_FloatRect rect = dict->GetRect("Rect");
  rect.left = static_cast<float>(x);
  rect.bottom = static_cast<float>(y);
  dict->PutRect("Rect", rect);
}

void JSAnnot_PutLeaderLength(CReader_Document*, CReader_Annot* annot, int32_t length) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (dict && length > 0) dict->PutInteger("LL", length);
}

void JSAnnot_PutLeaderExtend(CReader_Document*, CReader_Annot* annot, int32_t extend) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (dict && extend > 0) dict->PutInteger("LLE", extend);
}

void JSAnnot_PutVertices(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (CPDF_Array* array = dict ? NumberArray(list) : nullptr) dict->Put("Vertices", array);
}

void JSAnnot_PutQuads(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (CPDF_Array* array = dict ? NumberArray(list) : nullptr) dict->Put("QuadPoints", array);
}

void JSAnnot_PutGestures(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Array* strokes = dict ? ArrayFor(dict, "InkList") : nullptr;
  CPDF_Array* stroke = strokes ? NumberArray(list) : nullptr;
  if (stroke) strokes->Append(stroke);
}

void JSAnnot_PutCallout(CReader_Document*, CReader_Annot* annot, const std::vector<float>& list) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (CPDF_Array* array = dict ? NumberArray(list) : nullptr) dict->Put("CL", array);
}

bool JSAnnot_PutLineStart(CReader_Annot* annot, float x, float y) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Array* line = dict ? ArrayFor(dict, "L") : nullptr;
  if (!line) return true;
  const int32_t count = line->GetCount();
  ReplaceNumber(line, 0, x, count);
  ReplaceNumber(line, 1, y, count);
  if (count < 3) line->AppendNumber(0);
  if (count < 4) line->AppendNumber(0);
  return true;
}

bool JSAnnot_PutLineEnd(CReader_Annot* annot, float x, float y) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  CPDF_Array* line = dict ? ArrayFor(dict, "L") : nullptr;
  if (!line) return true;
  const int32_t count = line->GetCount();
  if (count == 0) line->AppendNumber(0);
  if (count < 2) line->AppendNumber(0);
  ReplaceNumber(line, 2, x, count);
  ReplaceNumber(line, 3, y, count);
  return true;
}

namespace jsannot_writers_detail {
constexpr const char16_t* kLineEndingNames[] = {
    u"OpenArrow", u"ClosedArrow", u"ROpenArrow", u"RClosedArrow", u"Butt",
    u"Diamond",   u"Circle",      u"Square",     u"Slash",        u"None",
};

CPDF_Array* NewEndings(const CKL_WideString& start, const CKL_WideString& end) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  array->AppendName(TextBytes(start));
  array->AppendName(TextBytes(end));
  return array;
}
}  // namespace jsannot_writers_detail

bool JSAnnot_IsLineEndingName(const CKL_WideString& text) {
  for (const char16_t* name : kLineEndingNames) {
    if (text == name) return true;
  }
  return false;
}

// An "LE" that is no array (a single name) counts as absent: the writers
// then put a new array in its place.
void JSAnnot_PutArrowBegin(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  const bool known = JSAnnot_IsLineEndingName(text);
  if (CPDF_Array* endings = dict->GetArray("LE")) {
    if (endings->GetCount() > 0) endings->RemoveAt(0);
    endings->InsertAt(0, CPDF_Name::Create(TextBytes(known ? text : CKL_WideString(u"None"))));
    return;
  }
  if (known) {
    if (CPDF_Array* endings = NewEndings(text, u"None")) dict->Put("LE", endings);
  }
}

void JSAnnot_PutArrowEnd(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict) return;
  const bool known = JSAnnot_IsLineEndingName(text);
  if (CPDF_Array* endings = dict->GetArray("LE")) {
    if (endings->GetCount() > 1) endings->RemoveAt(1);
    endings->AppendName(TextBytes(known ? text : CKL_WideString(u"None")));
    return;
  }
  if (known) {
    if (CPDF_Array* endings = NewEndings(u"None", text)) dict->Put("LE", endings);
  }
}

void JSAnnot_PutLineEnding(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
  if (!dict || !JSAnnot_IsLineEndingName(text)) return;
  if (CPDF_Array* endings = dict->GetArray("LE")) {
    if (endings->GetCount() > 1) endings->RemoveAt(1);
    endings->AppendName(TextBytes(text));
    return;
  }
  if (text == u"None") return;
  if (CPDF_Array* endings = NewEndings(u"None", text)) dict->Put("LE", endings);
}

void JSAnnot_PutNoteIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutNameText(annot, "Name", text);
}

void JSAnnot_PutAttachIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  const bool kept = text == u"Paperclip" || text == u"Graph" || text == u"Tag";
  PutNameText(annot, "Name", kept ? text : CKL_WideString(u"PushPin"));
}

void JSAnnot_PutSoundIcon(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutNameText(annot, "Name", text);
}

void JSAnnot_PutTextFont(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  const CKL_ByteString name = TextBytes(text);
  RewriteFont(annot, &name, nullptr);
}

void JSAnnot_PutTextSize(CReader_Document*, CReader_Annot* annot, int32_t size) {
  const float real = static_cast<float>(size);
  RewriteFont(annot, nullptr, &real);
}

void JSAnnot_PutAlignment(CReader_Document*, CReader_Annot* annot, int32_t alignment) {
  if (CPDF_Dictionary* dict = JSAnnot_GetDict(annot)) dict->PutInteger("Q", alignment);
}

void JSAnnot_PutCaretSymbol(CReader_Document*, CReader_Annot* annot, const CKL_WideString& text) {
  PutNameText(annot, "Sy", text);
}
