#include "annot/annots/creader_baseannot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_datetime.h"
#include "base/kl_guid.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace baseannot_detail {

// "S" names of the border styles, in code order.
constexpr const char* kBorderStyleNames[] = {"S", "D", "B", "I", "U"};
constexpr const char* kAppearanceKeys[] = {"N", "R", "D"};

void PutTextString(CPDF_Dictionary* dict, const char* key, const CKL_WideString& text) {
  if (!dict) return;
  if (text.IsEmpty()) {
    dict->Remove(key);
    return;
  }
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  dict->PutString(key, bytes);
}

// The dictionary under key, made as a direct one when missing or of
// another kind.
CPDF_Dictionary* EnsureDict(CPDF_Dictionary* parent, const char* key) {
  CPDF_Object* value = parent->GetValue(key);
  if (value && value->IsDictionary()) return value->AsDictionary();
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  parent->Put(key, dict);
  return parent->GetValue(key) == dict ? dict : nullptr;
}

uint8_t ColorByte(float component) {
  // Truncated toward zero, low 8 bits kept: stored files read the same
  // colours as they always did, even out of range. The remainder is taken
  // in double precision, which holds every float product exactly, so a
  // product beyond any integer type still gives a defined byte (a float of
  // 2^31 or more is a multiple of 256, whose low bits are 0).
  const double product = std::trunc(static_cast<double>(component * 255.0f));
  if (!std::isfinite(product)) return 0;
  double low = std::fmod(product, 256.0);
  if (low < 0) low += 256.0;
  return static_cast<uint8_t>(low);
}

}  // namespace baseannot_detail

using namespace baseannot_detail;

CReader_BaseAnnot::CReader_BaseAnnot(CPDF_Annotation* core_annot, CReader_Page* owner)
    : core_annot_(core_annot), owner_(owner) {}

int32_t CReader_BaseAnnot::GetFlags() { return core_annot_ ? core_annot_->GetFlags() : 0; }

CKL_ByteString CReader_BaseAnnot::GetSubtype() {
  return core_annot_ ? core_annot_->GetSubtype() : CKL_ByteString();
}

CPDF_Dictionary* CReader_BaseAnnot::GetAnnotDict() const {
  return core_annot_ ? core_annot_->GetAnnotDict() : nullptr;
}

CPDF_Document* CReader_BaseAnnot::GetPDFDocument() const {
  if (detached_document_) return detached_document_;
  if (!owner_ || !owner_->GetDocument()) return nullptr;
  return owner_->GetDocument()->GetPDFDocument();
}

void CReader_BaseAnnot::ScrollIntoView(CReader_PageView* page_view) {
  if (!page_view || !page_view->GetPageWindow()) return;
  KL_RECT visible = page_view->GetPageWindow()->GetClientRect();
  KL_RECT mapped;
  page_view->PageRectToDevice(GetRect(), &mapped);
  mapped.Normalize();
  if (!mapped.IsEmpty()) visible.Intersect(mapped);
  if (!visible.IsEmpty()) return;
  CReader_DocView* doc_view = page_view->GetDocView();
  if (!doc_view) return;
  const CKL_FloatRect rect = GetRect();
  doc_view->CenterPagePoint(page_view->GetPageIndex(), (rect.left + rect.right) / 2,
                            (rect.bottom + rect.top) / 2);
}

void CReader_BaseAnnot::EnsureModifiedDate() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || dict->HasKey("M")) return;
  SYSTEMTIME now;
  CKL_DateTime().ToSystemTime(now);
  SetModifiedDate(now);
}

void CReader_BaseAnnot::EnsureFlags() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (dict && !dict->HasKey("F")) dict->PutInteger("F", 0);
}

void CReader_BaseAnnot::EnsureName() {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || dict->HasKey("NM")) return;
  KL_BYTE guid[16];
  KL_GUID_CreateV4(guid);
  // The variant of RFC 4122 UUIDs, so readers take the name as one.
  guid[8] = static_cast<KL_BYTE>((guid[8] & 0x3F) | 0x80);
  CKL_ByteString text;
  KL_GUID_ToString(guid, text, true);
  CKL_WideString name;
  for (int i = 0; i < text.GetLength(); ++i)
    name += static_cast<char16_t>(std::tolower(static_cast<unsigned char>(text[i])));
  SetAnnotName(name);
}

CPDF_Action CReader_BaseAnnot::GetTriggerAction(int32_t trigger) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return CPDF_Action();
  CPDF_Action action = CPDF_AAction(dict->GetDict("AA")).GetAction(trigger);
  if (action.GetDict()) return action;
  if (trigger == CPDF_AAction::kButtonUp) return CPDF_Action(dict->GetDict("A"));
  return CPDF_Action();
}

int32_t CReader_BaseAnnot::HasAppearance() {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Object* ap = dict ? dict->GetValue("AP") : nullptr;
  return ap && ap->IsDictionary() && ap->AsDictionary()->GetCount() > 0 ? 1 : 0;
}

int32_t CReader_BaseAnnot::DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                          int32_t mode, const CPDF_RenderSettings* settings) {
  if (!core_annot_ || !owner_) return 0;
  CPDF_Page* page = owner_->GetCorePage();
  if (!page) return 0;
  return core_annot_->DrawAppearance(page, device, matrix, mode, settings) ? 1 : 0;
}

void CReader_BaseAnnot::SetRect(const CKL_FloatRect& rect) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutRect("Rect", rect);
}

CKL_FloatRect CReader_BaseAnnot::GetRect() const {
  return core_annot_ ? core_annot_->GetRect() : CKL_FloatRect();
}

void CReader_BaseAnnot::SetContents(const CKL_WideString& text) {
  PutTextString(GetAnnotDict(), "Contents", text);
}

CKL_WideString CReader_BaseAnnot::GetContents() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetWideText("Contents") : CKL_WideString();
}

void CReader_BaseAnnot::SetAnnotName(const CKL_WideString& name) {
  PutTextString(GetAnnotDict(), "NM", name);
}

CKL_WideString CReader_BaseAnnot::GetAnnotName() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetWideText("NM") : CKL_WideString();
}

void CReader_BaseAnnot::SetModifiedDate(const SYSTEMTIME& time) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CKL_ByteString text = CKL_DateTime(time).ToPDFDateString();
  if (text.IsEmpty())
    dict->Remove("M");
  else
    dict->PutString("M", text);
}

SYSTEMTIME CReader_BaseAnnot::GetModifiedDate() const {
  SYSTEMTIME out = {};
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !dict->HasKey("M")) return out;
  CKL_DateTime(dict->GetString("M")).ToSystemTime(out);
  return out;
}

void CReader_BaseAnnot::SetFlags(int32_t flags) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutInteger("F", flags);
}

void CReader_BaseAnnot::SetAppearanceState(const CKL_ByteString& state) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (state.IsEmpty())
    dict->Remove("AS");
  else
    dict->PutName("AS", state);
}

CKL_ByteString CReader_BaseAnnot::GetAppearanceState() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetString("AS") : CKL_ByteString();
}

void CReader_BaseAnnot::SetStructParent(int32_t value) {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->PutInteger("StructParent", value);
}

int32_t CReader_BaseAnnot::GetStructParent() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetInteger("StructParent") : 0;
}

void CReader_BaseAnnot::SetBorderWidth(int32_t width) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  if (CPDF_Array* border = dict->GetArray("Border")) {
    // An older "Border" wins over "BS" when both are present, so the width
    // goes where readers look first.
    if (CPDF_Number* number = CPDF_Number::Create(width)) {
      if (!border->ReplaceAt(2, number)) number->Release();
    }
    return;
  }
  if (CPDF_Dictionary* bs = EnsureDict(dict, "BS")) bs->PutInteger("W", width);
}

int32_t CReader_BaseAnnot::GetBorderWidth() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return 1;
  if (CPDF_Array* border = dict->GetArray("Border"))
    return border->GetCount() > 2 ? border->GetInteger(2) : 0;
  if (CPDF_Dictionary* bs = dict->GetDict("BS")) return bs->GetIntegerDefault("W", 1);
  return 1;
}

void CReader_BaseAnnot::SetBorderStyle(int32_t style) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Dictionary* bs = EnsureDict(dict, "BS");
  if (bs && style >= kBorderSolid && style <= kBorderUnderline)
    bs->PutName("S", kBorderStyleNames[style]);
}

int32_t CReader_BaseAnnot::GetBorderStyle() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return kBorderSolid;
  if (CPDF_Dictionary* bs = dict->GetDict("BS")) {
    const CKL_ByteString name = bs->HasKey("S") ? bs->GetString("S") : CKL_ByteString("S");
    for (int32_t style = kBorderSolid; style <= kBorderUnderline; ++style)
      if (name == kBorderStyleNames[style]) return style;
  }
  CPDF_Array* border = dict->GetArray("Border");
  if (border && border->GetCount() > 3) {
    CPDF_Array* dashes = border->GetArray(3);
    if (dashes && dashes->GetCount() > 0) return kBorderDashed;
  }
  return kBorderSolid;
}

void CReader_BaseAnnot::SetDashPattern(const std::vector<int32_t>& dashes) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Dictionary* bs = EnsureDict(dict, "BS");
  CPDF_Array* array = bs ? CPDF_Array::Create() : nullptr;
  if (!array) return;
  for (int32_t dash : dashes) array->AppendInteger(dash);
  bs->Put("D", array);
}

void CReader_BaseAnnot::GetDashPattern(std::vector<int32_t>& dashes) const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CPDF_Array* array = nullptr;
  if (CPDF_Array* border = dict->GetArray("Border")) {
    array = border->GetArray(3);
  } else if (CPDF_Dictionary* bs = dict->GetDict("BS")) {
    array = bs->GetArray("D");
  }
  if (!array) return;
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) dashes.push_back(array->GetInteger(i));
}

void CReader_BaseAnnot::SetColor(uint32_t color) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* array = dict ? CPDF_Array::Create() : nullptr;
  if (!array) return;
  constexpr float kThird = 1.0f / 255.0f;
  array->AppendNumber(static_cast<float>(color & 0xFF) * kThird);
  array->AppendNumber(static_cast<float>((color >> 8) & 0xFF) * kThird);
  array->AppendNumber(static_cast<float>((color >> 16) & 0xFF) * kThird);
  dict->Put("C", array);
}

void CReader_BaseAnnot::RemoveColor() {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->Remove("C");
}

bool CReader_BaseAnnot::GetColor(uint32_t& color) const {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Array* c = dict ? dict->GetArray("C") : nullptr;
  if (!c) return false;
  uint8_t r, g, b;
  switch (c->GetCount()) {
    case 1:
      r = g = b = ColorByte(c->GetNumber(0));
      break;
    case 3:
      r = ColorByte(c->GetNumber(0));
      g = ColorByte(c->GetNumber(1));
      b = ColorByte(c->GetNumber(2));
      break;
    case 4: {
      const float k = c->GetNumber(3);
      auto ink = [k](float v) { return 1.0f - std::min(1.0f, v + k); };
      r = ColorByte(ink(c->GetNumber(0)));
      g = ColorByte(ink(c->GetNumber(1)));
      b = ColorByte(ink(c->GetNumber(2)));
      break;
    }
    default:
      return false;
  }
  color =
      static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
  return true;
}

bool CReader_BaseAnnot::IsVisible() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  const int32_t flags = dict ? dict->GetInteger("F") : 0;
  return (flags & (0x01 | 0x02 | 0x20)) == 0;
}

CPDF_Dictionary* CReader_BaseAnnot::GetAction() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetDict("A") : nullptr;
}

void CReader_BaseAnnot::SetAction(CPDF_Dictionary* action) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !action || dict->GetDict("A") == action) return;
  CPDF_Document* document = GetPDFDocument();
  if (!document) {
    dict->Put("A", action);
    return;
  }
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  KL_UINT32 objnum = action->GetObjNum();
  if (!objnum) objnum = table->AddObject(action);
  if (!objnum) {
    dict->Put("A", action);
    return;
  }
  dict->PutReference("A", table, objnum);
}

void CReader_BaseAnnot::RemoveAction() {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->Remove("A");
}

CPDF_Dictionary* CReader_BaseAnnot::GetAdditionalActions() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetDict("AA") : nullptr;
}

void CReader_BaseAnnot::SetAdditionalActions(CPDF_Dictionary* actions) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !actions || dict->GetDict("AA") == actions) return;
  CPDF_Document* document = GetPDFDocument();
  dict->Put("AA", actions, document ? document->GetObjectTable() : nullptr);
}

void CReader_BaseAnnot::RemoveAdditionalActions() {
  if (CPDF_Dictionary* dict = GetAnnotDict()) dict->Remove("AA");
}

void CReader_BaseAnnot::ClearCachedAppearance() {
  if (core_annot_) core_annot_->ClearCachedAP();
}

void CReader_BaseAnnot::DrawBorder(CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                   const CPDF_RenderSettings* settings) {
  if (core_annot_) core_annot_->DrawBorder(device, &matrix, settings);
}

CPDF_Stream* CReader_BaseAnnot::WriteAppearance(int32_t type, const CKL_FloatRect& bbox,
                                                const CKL_Matrix& matrix,
                                                const CKL_ByteString& content,
                                                const CKL_ByteString& state, bool force_new) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Document* document = GetPDFDocument();
  if (!dict || !document || type < kAppearanceNormal || type > kAppearanceDown) return nullptr;
  CPDF_Dictionary* ap = EnsureDict(dict, "AP");
  if (!ap) return nullptr;
  // A state's stream lives in the type's state dictionary; a type that held
  // a single stream becomes such a dictionary.
  CPDF_Dictionary* holder = ap;
  CKL_ByteString entry = kAppearanceKeys[type];
  if (!state.IsEmpty()) {
    holder = EnsureDict(ap, kAppearanceKeys[type]);
    if (!holder) return nullptr;
    entry = state;
  }
  CPDF_Stream* stream = holder->GetStream(entry);
  if (!stream || (force_new && IsSharedStream(stream->GetObjNum()))) {
    stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    if (!stream) return nullptr;
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    const KL_UINT32 objnum = table->AddObject(stream);
    if (!objnum) {
      stream->Release();
      return nullptr;
    }
    holder->PutReference(entry, table, objnum);
  }
  if (!stream->GetDict()) {
    CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
    if (!stream_dict) return nullptr;
    stream_dict->PutName("Type", "XObject");
    stream_dict->PutName("Subtype", "Form");
    stream_dict->PutInteger("FormType", 1);
    stream->ResetDict(stream_dict);
  }
  stream->GetDict()->PutMatrix("Matrix", matrix);
  stream->GetDict()->PutRect("BBox", bbox);
  const char* bytes = content;
  stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(bytes)), content.GetLength(),
                      false, false);
  return stream;
}

void SetAppearanceOpacity(CPDF_Stream* stream, const CKL_ByteString& name, float opacity) {
  if (!stream || name.IsEmpty()) return;
  CPDF_Dictionary* dict = stream->GetDict();
  if (!dict) {
    dict = CPDF_Dictionary::Create();
    if (!dict) return;
    stream->ResetDict(dict);
  }
  CPDF_Dictionary* resources = EnsureDict(dict, "Resources");
  CPDF_Dictionary* states = resources ? EnsureDict(resources, "ExtGState") : nullptr;
  if (!states) return;
  // Appearance builders write the placeholder state "VAV"; it takes the
  // caller's name.
  if (!states->HasKey(name) && states->HasKey("VAV")) states->RenameKey("VAV", name);
  CPDF_Dictionary* state = EnsureDict(states, name);
  if (!state) return;
  state->PutName("Type", "ExtGState");
  state->PutNumber("CA", opacity);
  state->PutNumber("ca", opacity);
  state->PutBoolean("AIS", false);
}
