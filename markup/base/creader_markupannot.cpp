// Construction, capabilities and the typed keys of the markup annotation.
#include "markup/base/creader_markupannot.h"

#include <algorithm>
#include <cmath>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/reader_datetimetext.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace markupannot_detail {

constexpr const char* kLineEndingNames[] = {"None",         "Square",      "Circle", "Diamond",
                                            "OpenArrow",    "ClosedArrow", "Butt",   "ROpenArrow",
                                            "RClosedArrow", "Slash"};
constexpr const char* kBorderStyleNames[] = {"S", "D", "B", "I", "U"};  // codes 1-5
constexpr int32_t kMaxBorderWidth = 12;

// Truncated like the stored files expect; components outside 0..1 are
// clamped first, and a NaN reads as 0, so no conversion overflows.
float UnitComponent(float component) { return component > 0.0f ? std::min(component, 1.0f) : 0.0f; }
uint8_t TruncByte(float component) {
  return static_cast<uint8_t>(static_cast<int32_t>(UnitComponent(component) * 255.0f));
}
uint8_t RoundByte(float component) {
  return static_cast<uint8_t>(static_cast<int32_t>(UnitComponent(component) * 255.0f + 0.5f));
}
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

CPDF_Array* RGBArray(uint32_t color) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (int shift = 0; shift <= 16; shift += 8)
    array->AppendNumber(static_cast<float>((color >> shift) & 0xFF) / 255.0f);
  return array;
}

void PutText(CPDF_Dictionary* dict, const char* key, const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, static_cast<const char16_t*>(text), text.GetLength());
  dict->PutString(key, bytes);
}

bool GetText(CPDF_Dictionary* dict, const char* key, CKL_WideString& text) {
  if (!dict || !dict->HasKey(key)) return false;
  text = dict->GetWideText(key);
  return true;
}

bool GetBytes(CPDF_Dictionary* dict, const char* key, CKL_ByteString& out) {
  if (!dict || !dict->HasKey(key)) return false;
  out = dict->GetString(key);
  return true;
}

bool GetDate(CPDF_Dictionary* dict, const char* key, CKL_DateTime& date) {
  if (!dict || !dict->HasKey(key)) return false;
  date.ParsePDFDate(dict->GetString(key));
  return true;
}

CPDF_Array* LineEndingArray(int32_t start, int32_t end) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  array->AppendName(Reader_LineEndingName(start));
  array->AppendName(Reader_LineEndingName(end));
  return array;
}

void ReplaceName(CPDF_Array* array, int32_t index, int32_t code) {
  if (CPDF_Name* name = CPDF_Name::Create(Reader_LineEndingName(code))) {
    if (index < array->GetCount())
      array->ReplaceAt(index, name);
    else
      array->Append(name);
  }
}

// The code of "LE" element index, 0 for anything but a name.
int32_t LineEndingAt(CPDF_Array* array, int32_t index) {
  CPDF_Object* value = array->GetValue(index);
  return value && value->IsName() ? Reader_LineEndingCode(value->GetString()) : 0;
}

}  // namespace markupannot_detail

using namespace markupannot_detail;

const char* Reader_LineEndingName(int32_t code) {
  return code >= kLineEndSquare && code <= kLineEndSlash ? kLineEndingNames[code] : "None";
}

int32_t Reader_LineEndingCode(const CKL_ByteString& name) {
  for (int32_t code = kLineEndSquare; code <= kLineEndSlash; ++code)
    if (name == kLineEndingNames[code]) return code;
  return kLineEndNone;
}

CReader_MarkupAnnot::CReader_MarkupAnnot(CPDF_Annotation* core_annot, CReader_Page* page)
    : CReader_BaseAnnot(core_annot, page) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (dict && !dict->HasKey("Type")) dict->PutName("Type", "Annot");
}

CReader_MarkupAnnot::~CReader_MarkupAnnot() {
  HideTooltip();
  // A hovered comment that goes (its document closed under the pointer, its
  // page unloaded) takes the hover with it: the hover timer would show the
  // tooltip of a freed comment.
  if (hover_holder_) hover_holder_->SetHoverAnnot(nullptr);
  popup_.reset();
  members_.Clear();
  replies_.Clear();
  state_replies_.Clear();
}

CReader_MarkupAnnot* CReader_MarkupAnnot::FromDict(CReader_Page* page,
                                                   const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  // A plain scan of the page's objects: relation walks look up many
  // dictionaries and need no focus order.
  for (CReader_Annot* annot : page->GetAnnotObjects()) {
    CPDF_Annotation* core = annot->GetCoreAnnot();
    if (core && core->GetAnnotDict() == dict) return dynamic_cast<CReader_MarkupAnnot*>(annot);
  }
  return nullptr;
}

CPDF_IndirectObjectTable* CReader_MarkupAnnot::GetObjectTable() const {
  CPDF_Document* document = GetPDFDocument();
  return document ? document->GetObjectTable() : nullptr;
}

CKL_PointF CReader_MarkupAnnot::GetAnchorPoint() {
  CKL_FloatRect rect = GetRect();
  rect.Normalize();
  return CKL_PointF{(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2};
}

void CReader_MarkupAnnot::LoadPopup() {
  RebuildRelations();
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (CPDF_Dictionary* popup = dict->GetDict("Popup")) CreatePopupPart(popup);
}

bool CReader_MarkupAnnot::IsValid() { return GetCoreAnnot() && GetOwnerPage(); }

void CReader_MarkupAnnot::NotifyChanged() {
  if (CReader_Page* page = GetOwnerPage()) page->InvalidateAnnot(nullptr, this);
}

// The dictionary under key: made and stored when missing; a value of another
// kind is replaced only by the setters that say so.
CPDF_Dictionary* CReader_MarkupAnnot::MakeDict(const char* key) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return nullptr;
  CPDF_Object* value = dict->GetValue(key);
  if (value) return value->IsDictionary() ? value->AsDictionary() : nullptr;
  CPDF_Dictionary* made = CPDF_Dictionary::Create();
  if (!made) return nullptr;
  dict->Put(key, made);
  return dict->GetDict(key);
}

void CReader_MarkupAnnot::SetTitle(const CKL_WideString& title) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) PutText(dict, "T", title);
}

bool CReader_MarkupAnnot::GetTitle(CKL_WideString& title) {
  return GetText(GetAnnotDict(), "T", title);
}

void CReader_MarkupAnnot::SetOpacity(int32_t percent) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  dict->PutNumber("CA", static_cast<float>(std::clamp(percent, 0, 100)) * 0.01f);
}

bool CReader_MarkupAnnot::GetOpacity(int32_t& percent) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !dict->HasKey("CA")) return false;
  const double value = std::clamp(static_cast<double>(dict->GetNumber("CA")), 0.0, 1.0);
  percent = static_cast<int32_t>(value * 100 + 0.5);
  return true;
}

void CReader_MarkupAnnot::SetBorderArray(CPDF_Array* border) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) {
    if (border) border->Release();
    return;
  }
  dict->Put("Border", border);
}

CPDF_Array* CReader_MarkupAnnot::GetBorderArray() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetArray("Border") : nullptr;
}

void CReader_MarkupAnnot::SetBorderWidth(int32_t width) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  width = std::clamp(width, 0, kMaxBorderWidth);
  CPDF_Dictionary* bs = dict->GetDict("BS");
  if (!bs) {
    // A "BS" of another kind gives way to the new dictionary.
    dict->Put("BS", CPDF_Dictionary::Create());
    bs = dict->GetDict("BS");
  }
  if (bs) bs->PutInteger("W", width);
  if (CPDF_Array* border = dict->GetArray("Border")) {
    if (border->GetCount() > 2) border->ReplaceAt(2, CPDF_Number::Create(width));
  }
}

bool CReader_MarkupAnnot::GetBorderWidth(int32_t& width) {
  width = 1;
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return false;
  bool present = false;
  if (CPDF_Dictionary* bs = dict->GetDict("BS")) {
    if (bs->HasKey("W")) {
      width = bs->GetInteger("W");
      present = true;
    }
  } else if (CPDF_Array* border = dict->GetArray("Border")) {
    if (border->GetCount() > 2) {
      width = border->GetInteger(2);
      present = true;
    }
  }
  width = std::clamp(width, 0, kMaxBorderWidth);
  return present;
}

void CReader_MarkupAnnot::SetBorderStyle(int32_t style) {
  CPDF_Dictionary* bs = MakeDict("BS");
  if (!bs || style < kMarkupBorderSolid || style > kMarkupBorderUnderline) return;
  bs->PutName("S", kBorderStyleNames[style - 1]);
}

bool CReader_MarkupAnnot::GetBorderStyle(int32_t& style) {
  style = kMarkupBorderSolid;
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return false;
  if (CPDF_Dictionary* bs = dict->GetDict("BS")) {
    const CKL_ByteString name = bs->GetStringDefault("S", "S");
    for (int32_t code = kMarkupBorderSolid; code <= kMarkupBorderUnderline; ++code) {
      if (name == kBorderStyleNames[code - 1]) {
        style = code;
        return true;
      }
    }
  }
  CPDF_Object* border = dict->GetValue("Border");
  if (!border) return false;
  if (!border->IsArray()) {
    style = 0;
    return true;
  }
  CPDF_Array* array = border->AsArray();
  if (array->GetCount() < 4) return false;
  CPDF_Object* dashes = array->GetValue(3);
  if (dashes && dashes->IsArray()) {
    if (dashes->AsArray()->GetCount() == 0) return false;
    style = kMarkupBorderDashed;
    return true;
  }
  style = 0;
  return true;
}

void CReader_MarkupAnnot::SetBorderEffect(int32_t effect) {
  CPDF_Dictionary* be = MakeDict("BE");
  if (!be) return;
  if (effect == kBorderEffectNone)
    be->PutName("S", "S");
  else if (effect == kBorderEffectCloudy)
    be->PutName("S", "C");
}

bool CReader_MarkupAnnot::GetBorderEffect(int32_t& effect) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* be = dict ? dict->GetDict("BE") : nullptr;
  if (!be) {
    effect = kBorderEffectNone;
    return false;
  }
  effect = be->GetStringDefault("S", "S") != "S" ? kBorderEffectCloudy : kBorderEffectNone;
  return true;
}

void CReader_MarkupAnnot::SetBorderEffectIntensity(int32_t intensity) {
  if (CPDF_Dictionary* be = MakeDict("BE")) be->PutInteger("I", intensity);
}

bool CReader_MarkupAnnot::GetBorderEffectIntensity(int32_t& intensity) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* be = dict ? dict->GetDict("BE") : nullptr;
  if (!be) {
    intensity = 0;
    return false;
  }
  intensity = be->GetIntegerDefault("I", 0);
  return true;
}

void CReader_MarkupAnnot::SetDashPattern(const CReader_DashPattern& pattern) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Dictionary* bs = MakeDict("BS");
  if (!dict || !bs) return;
  CPDF_Array* dashes = CPDF_Array::Create();
  if (!dashes) return;
  for (uint32_t i = 0; i < pattern.GetCount(); ++i) {
    dashes->AppendInteger(pattern.GetPair(i).dash);
    dashes->AppendInteger(pattern.GetPair(i).gap);
  }
  CPDF_Object* copy = dashes->Clone();
  bs->Put("D", dashes);
  CPDF_Array* border = dict->GetArray("Border");
  if (border && copy && border->GetCount() > 3)
    border->ReplaceAt(3, copy);
  else if (copy)
    copy->Release();
}

bool CReader_MarkupAnnot::GetDashPattern(CReader_DashPattern& pattern) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* dashes = nullptr;
  if (dict) {
    if (CPDF_Dictionary* bs = dict->GetDict("BS")) {
      dashes = bs->GetArray("D");
    } else if (CPDF_Array* border = dict->GetArray("Border")) {
      dashes = border->GetArray(3);
    }
  }
  if (!dashes) {
    pattern.SetCount(1);
    pattern.GetPair(0) = CReader_DashPair{3, 3};
    return true;
  }
  const int32_t count = dashes->GetCount();
  if (count == 0) {
    pattern.SetCount(1);
    return true;
  }
  pattern.SetCount(static_cast<uint32_t>((count + 1) / 2));
  for (int32_t i = 0; i < count; i += 2) {
    const int32_t dash = dashes->GetInteger(i);
    const int32_t gap = i + 1 < count ? dashes->GetInteger(i + 1) : dash;
    pattern.GetPair(static_cast<uint32_t>(i / 2)) = CReader_DashPair{dash, gap};
  }
  return true;
}

void CReader_MarkupAnnot::SetLineStart(int32_t code) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Array* le = dict->GetArray("LE");
  if (!le || le->GetCount() == 0) {
    // A name or other value in "LE" gives way to the array.
    dict->Put("LE", LineEndingArray(code, kLineEndNone));
    return;
  }
  ReplaceName(le, 0, code);
}

bool CReader_MarkupAnnot::GetLineStart(int32_t& code) {
  code = kLineEndNone;
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* le = dict ? dict->GetValue("LE") : nullptr;
  if (!le) return false;
  if (le->IsName()) {
    code = Reader_LineEndingCode(le->GetString());
    return true;
  }
  if (!le->IsArray()) return false;
  code = LineEndingAt(le->AsArray(), 0);
  return true;
}

void CReader_MarkupAnnot::SetLineEnd(int32_t code) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Object* value = dict->GetValue("LE");
  if (value && !value->IsArray()) return;
  CPDF_Array* le = value ? value->AsArray() : nullptr;
  if (!le || le->GetCount() == 0) {
    dict->Put("LE", LineEndingArray(kLineEndNone, code));
    return;
  }
  ReplaceName(le, 1, code);
}

bool CReader_MarkupAnnot::GetLineEnd(int32_t& code) {
  code = kLineEndNone;
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* le = dict ? dict->GetValue("LE") : nullptr;
  if (!le) return false;
  if (le->IsName()) {
    code = Reader_LineEndingCode(le->GetString());
    return true;
  }
  if (!le->IsArray()) return false;
  if (le->AsArray()->GetCount() >= 2) code = LineEndingAt(le->AsArray(), 1);
  return true;
}

void CReader_MarkupAnnot::SetLineEndings(int32_t start, int32_t end) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Object* value = dict->GetValue("LE");
  if (value && !value->IsArray()) return;
  dict->Put("LE", LineEndingArray(start, end));
}

bool CReader_MarkupAnnot::GetLineEndings(int32_t& start, int32_t& end) {
  start = end = kLineEndNone;
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* le = dict ? dict->GetValue("LE") : nullptr;
  if (!le) return false;
  if (le->IsName()) {
    start = end = Reader_LineEndingCode(le->GetString());
    return true;
  }
  if (!le->IsArray()) return false;
  CPDF_Array* array = le->AsArray();
  if (array->GetCount() > 0) start = LineEndingAt(array, 0);
  if (array->GetCount() > 1) end = LineEndingAt(array, 1);
  return true;
}

void CReader_MarkupAnnot::SetCreationDate(const CKL_DateTime& date) {
  if (CPDF_Dictionary* dict = GetAnnotDict())
    dict->PutString("CreationDate", date.ToPDFDateString());
}

bool CReader_MarkupAnnot::GetCreationDate(CKL_DateTime& date) {
  return GetDate(GetAnnotDict(), "CreationDate", date);
}

void CReader_MarkupAnnot::SetModifiedDate(const CKL_DateTime& date) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  dict->PutString("M", date.ToPDFDateString());
  if (CReader_MarkupPopup* popup = GetPopup(false)) {
    SYSTEMTIME local{};
    if (!Reader_DateTimeToLocal(date, local)) date.ToSystemTime(local);
    popup->SetWndDate(local, nullptr);
    popup->RepaintVisibleWnd(nullptr);
  }
}

bool CReader_MarkupAnnot::GetModifiedDate(CKL_DateTime& date) {
  return GetDate(GetAnnotDict(), "M", date);
}

void CReader_MarkupAnnot::RemoveModifiedDate() {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->Remove("M");
}

void CReader_MarkupAnnot::SetSubject(const CKL_WideString& subject) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) PutText(dict, "Subj", subject);
}

bool CReader_MarkupAnnot::GetSubject(CKL_WideString& subject) {
  return GetText(GetAnnotDict(), "Subj", subject);
}

void CReader_MarkupAnnot::SetIntent(const CKL_ByteString& intent) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutName("IT", intent);
}

CKL_ByteString CReader_MarkupAnnot::GetIntent() {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("IT") : CKL_ByteString();
}

void CReader_MarkupAnnot::SetRotate(int32_t degrees) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (degrees < 0) {
    // In 64 bits so that the most negative value comes into range too.
    const int64_t value = static_cast<int64_t>(degrees) % 360;
    degrees = static_cast<int32_t>(value < 0 ? value + 360 : value);
  }
  dict->PutInteger("Rotate", degrees);
}

bool CReader_MarkupAnnot::GetRotate(int32_t& degrees) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !dict->HasKey("Rotate")) {
    degrees = 0;
    return false;
  }
  degrees = dict->GetInteger("Rotate");
  return true;
}

void CReader_MarkupAnnot::SetColor(uint32_t color, int32_t remove) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (remove)
    dict->Remove("C");
  else
    dict->Put("C", RGBArray(color));
}

bool CReader_MarkupAnnot::GetColor(uint32_t& color) {
  color = 0;
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* value = dict ? dict->GetValue("C") : nullptr;
  if (!value || !value->IsArray()) return false;
  CPDF_Array* c = value->AsArray();
  switch (c->GetCount()) {
    case 1: {
      const uint8_t gray = TruncByte(c->GetNumber(0));
      color = Pack(gray, gray, gray);
      break;
    }
    case 3:
      color =
          Pack(TruncByte(c->GetNumber(0)), TruncByte(c->GetNumber(1)), TruncByte(c->GetNumber(2)));
      break;
    case 4: {
      const float k = c->GetNumber(3);
      color = Pack(TruncByte(1 - std::min(1.0f, c->GetNumber(0) + k)),
                   TruncByte(1 - std::min(1.0f, c->GetNumber(1) + k)),
                   TruncByte(1 - std::min(1.0f, c->GetNumber(2) + k)));
      break;
    }
    default:
      break;
  }
  return true;
}

void CReader_MarkupAnnot::SetInteriorColor(uint32_t color, int32_t remove) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (remove == 1)
    dict->Remove("IC");
  else
    dict->Put("IC", RGBArray(color));
}

bool CReader_MarkupAnnot::GetInteriorColor(uint32_t& color, int32_t& none) {
  color = 0;
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* value = dict ? dict->GetValue("IC") : nullptr;
  if (!value) {
    none = 1;
    return false;
  }
  none = 0;
  if (!value->IsArray()) return true;
  CPDF_Array* ic = value->AsArray();
  uint8_t bytes[3] = {};
  for (int32_t i = 0; i < 3 && i < ic->GetCount(); ++i) bytes[i] = RoundByte(ic->GetNumber(i));
  color = Pack(bytes[0], bytes[1], bytes[2]);
  return true;
}

void CReader_MarkupAnnot::SetDefaultAppearance(const CReader_DefaultAppearance& appearance) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  const CKL_ByteString text = appearance.GetString();
  if (text.IsEmpty())
    dict->Remove("DA");
  else
    dict->PutString("DA", text);
}

bool CReader_MarkupAnnot::GetDefaultAppearance(CReader_DefaultAppearance& appearance) {
  CPDF_Dictionary* dict = GetAnnotDict();
  const bool present = dict && dict->HasKey("DA");
  appearance.SetString(present ? dict->GetString("DA") : CKL_ByteString());
  return present;
}

void CReader_MarkupAnnot::SetName(const CKL_ByteString& name) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutString("NM", name);
}

bool CReader_MarkupAnnot::GetName(CKL_ByteString& name) {
  return GetBytes(GetAnnotDict(), "NM", name);
}

void CReader_MarkupAnnot::SetState(const CKL_ByteString& state) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutString("State", state);
}

bool CReader_MarkupAnnot::GetState(CKL_ByteString& state) {
  return GetBytes(GetAnnotDict(), "State", state);
}

void CReader_MarkupAnnot::SetStateModel(const CKL_ByteString& model) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutString("StateModel", model);
}

bool CReader_MarkupAnnot::GetStateModel(CKL_ByteString& model) {
  return GetBytes(GetAnnotDict(), "StateModel", model);
}

bool CReader_MarkupAnnot::IsLocked() { return (GetFlags() & 0x80) != 0; }
