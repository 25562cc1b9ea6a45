#include "pdf/interactive/cpdf_rendition.h"

#include <cmath>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"

const char* const CPDF_Rendition::kPermissionNames[kPermissionCount] = {"TEMPNEVER", "TEMPEXTRACT",
                                                                        "TEMPACCESS", "TEMPALWAYS"};
const char* const CPDF_Rendition::kPlayerKindKeys[kPlayerKindCount] = {"MU", "A", "NU"};

namespace rendition_detail {

// The direct dictionary under the key, made empty when missing.
CPDF_Dictionary* EnsureDict(CPDF_Dictionary* parent, const CKL_ByteStringView& key) {
  if (CPDF_Dictionary* dict = parent->GetDict(key)) return dict;
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  parent->Put(key, dict);
  return parent->GetDict(key);
}

int IntegerOr(const CPDF_Object* value, int fallback) {
  return value ? value->GetInteger() : fallback;
}

bool TextIs(const CPDF_Object* value, const char* text) {
  return value && value->GetString() == CKL_ByteStringView(text);
}

CPDF_Array* TextArray(const std::vector<CKL_WideString>& texts) {
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return nullptr;
  for (const CKL_WideString& text : texts)
    array->Append(CPDF_String::CreateFromWide(static_cast<CKL_WideStringView>(text)));
  return array;
}

// The components of a colour as the background getter reads them: × 255,
// truncated, the low 8 bits.
KL_DWORD ColorByte(KL_FLOAT component) {
  const double scaled = std::trunc(static_cast<double>(component * 255.0f));
  if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) return 0;
  return static_cast<KL_DWORD>(static_cast<KL_INT32>(scaled)) & 0xFF;
}

}  // namespace rendition_detail

CPDF_Object* PDF_GetMHBEValue(const CPDF_Dictionary* rendition, const CKL_ByteStringView& outer,
                              const CKL_ByteStringView& key) {
  const CPDF_Dictionary* dict = rendition ? rendition->GetDict(outer) : nullptr;
  if (!dict) return nullptr;
  const CPDF_Dictionary* must = dict->GetDict("MH");
  if (must && must->HasKey(key)) return must->GetValue(key);
  const CPDF_Dictionary* best = dict->GetDict("BE");
  return best ? best->GetValue(key) : nullptr;
}

void PDF_PutMHBEValue(CPDF_Dictionary* rendition, const CKL_ByteStringView& outer, bool best_effort,
                      const CKL_ByteStringView& key, CPDF_Object* value) {
  CPDF_ObjectPtr<CPDF_Object> owned(value);
  if (!rendition || !value) return;
  CPDF_Dictionary* dict = rendition_detail::EnsureDict(rendition, outer);
  CPDF_Dictionary* target =
      dict ? rendition_detail::EnsureDict(dict, best_effort ? "BE" : "MH") : nullptr;
  if (target) target->Put(key, owned.release());
}

CPDF_Object* PDF_GetFloatingWindowValue(const CPDF_Dictionary* rendition,
                                        const CKL_ByteStringView& key) {
  const CPDF_Object* window = PDF_GetMHBEValue(rendition, "SP", "F");
  const CPDF_Dictionary* dict = window ? window->AsDictionary() : nullptr;
  return dict ? dict->GetValue(key) : nullptr;
}

void PDF_PutFloatingWindowValue(CPDF_Dictionary* rendition, bool best_effort,
                                const CKL_ByteStringView& key, CPDF_Object* value) {
  CPDF_ObjectPtr<CPDF_Object> owned(value);
  if (!rendition || !value) return;
  CPDF_Object* window = PDF_GetMHBEValue(rendition, "SP", "F");
  CPDF_Dictionary* dict = window ? window->AsDictionary() : nullptr;
  if (!dict) {
    CPDF_Dictionary* created = CPDF_Dictionary::Create();
    if (!created) return;
    created->PutName("Type", "FWParams");
    PDF_PutMHBEValue(rendition, "SP", best_effort, "F", created);
    window = PDF_GetMHBEValue(rendition, "SP", "F");
    dict = window ? window->AsDictionary() : nullptr;
    if (dict != created) return;
  }
  dict->Put(key, owned.release());
}

bool PDF_ReadMultiLanguageText(const CPDF_Array* array, std::vector<CKL_WideString>& texts) {
  if (!array) return false;
  const KL_INT32 pairs = array->GetCount() / 2;
  for (KL_INT32 i = 0; i < 2 * pairs; ++i) {
    CKL_WideString text;
    PDF_TextStringToWide(text, array->GetString(i));
    texts.push_back(text);
  }
  return pairs > 0;
}

CPDF_Rendition::CPDF_Rendition() : dict_(CPDF_Dictionary::Create()) {
  if (dict_) dict_->PutName("S", "MR");
}

CPDF_Dictionary* CPDF_Rendition::EnsureMediaClip() {
  if (!dict_) return nullptr;
  if (CPDF_Dictionary* clip = dict_->GetDict("C")) return clip;
  CPDF_Dictionary* clip = CPDF_Dictionary::Create();
  if (!clip) return nullptr;
  clip->PutName("S", "MCD");
  dict_->Put("C", clip);
  return dict_->GetDict("C");
}

CPDF_Dictionary* CPDF_Rendition::EnsurePlayParams() {
  if (!dict_) return nullptr;
  if (CPDF_Dictionary* params = dict_->GetDict("P")) return params;
  CPDF_Dictionary* params = CPDF_Dictionary::Create();
  if (!params) return nullptr;
  params->PutName("Type", "MediaPlayParams");
  dict_->Put("P", params);
  return dict_->GetDict("P");
}

CKL_WideString CPDF_Rendition::GetName() const {
  return dict_ ? dict_->GetWideText("N") : CKL_WideString();
}

CKL_ByteString CPDF_Rendition::GetContentType() const {
  const CPDF_Dictionary* clip = dict_ ? dict_->GetDict("C") : nullptr;
  return clip ? clip->GetString("CT") : CKL_ByteString();
}

void CPDF_Rendition::SetMediaClipName(const CKL_WideString& name) {
  if (CPDF_Dictionary* clip = EnsureMediaClip())
    clip->Put("N", CPDF_String::CreateFromWide(static_cast<CKL_WideStringView>(name)));
}

void CPDF_Rendition::SetMediaClipFile(CPDF_Document* document, CPDF_Object* file_spec) {
  if (!document || !file_spec) return;
  CPDF_Dictionary* clip = EnsureMediaClip();
  if (!clip) return;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  if (!file_spec->IsIndirect() && !table->AddObject(file_spec)) return;
  clip->Put("D", file_spec, table);
}

void CPDF_Rendition::SetMediaClipContentType(const CKL_ByteString& content_type) {
  if (CPDF_Dictionary* clip = EnsureMediaClip()) clip->PutString("CT", content_type);
}

int CPDF_Rendition::GetPermission() const {
  const CPDF_Dictionary* clip = dict_ ? dict_->GetDict("C") : nullptr;
  const CPDF_Dictionary* permissions = clip ? clip->GetDict("P") : nullptr;
  const CKL_ByteString name =
      permissions ? permissions->GetStringDefault("TF", "TEMPNEVER") : CKL_ByteString("TEMPNEVER");
  for (int i = 0; i < kPermissionCount; ++i) {
    if (name == CKL_ByteStringView(kPermissionNames[i])) return i;
  }
  return 0;
}

void CPDF_Rendition::SetPermission(int index) {
  if (index < 0 || index >= kPermissionCount) return;
  CPDF_Dictionary* clip = EnsureMediaClip();
  CPDF_Dictionary* permissions = clip ? rendition_detail::EnsureDict(clip, "P") : nullptr;
  if (permissions) permissions->PutString("TF", kPermissionNames[index]);
}

bool CPDF_Rendition::GetMediaClipAltTexts(std::vector<CKL_WideString>& texts) const {
  const CPDF_Dictionary* clip = dict_ ? dict_->GetDict("C") : nullptr;
  return PDF_ReadMultiLanguageText(clip ? clip->GetArray("Alt") : nullptr, texts);
}

void CPDF_Rendition::SetMediaClipAltTexts(const std::vector<CKL_WideString>& texts) {
  if (CPDF_Dictionary* clip = EnsureMediaClip())
    clip->Put("Alt", rendition_detail::TextArray(texts));
}

CKL_ByteString CPDF_Rendition::GetMediaBaseURL() const {
  const CPDF_Object* url = PDF_GetMHBEValue(dict_, "C", "BU");
  return url ? url->GetString() : CKL_ByteString();
}

void CPDF_Rendition::SetMediaBaseURL(const CKL_ByteString& url, bool best_effort) {
  if (!EnsureMediaClip()) return;
  PDF_PutMHBEValue(dict_, "C", best_effort, "BU", CPDF_String::Create(url));
}

int CPDF_Rendition::GetVolume() const {
  return rendition_detail::IntegerOr(PDF_GetMHBEValue(dict_, "P", "V"), -1);
}

void CPDF_Rendition::SetVolume(int volume, bool best_effort) {
  PDF_PutMHBEValue(dict_, "P", best_effort, "V", CPDF_Number::Create(volume));
}

bool CPDF_Rendition::IsControlBarVisible() const {
  return rendition_detail::TextIs(PDF_GetMHBEValue(dict_, "P", "C"), "true");
}

void CPDF_Rendition::SetControlBarVisible(bool visible, bool best_effort) {
  PDF_PutMHBEValue(dict_, "P", best_effort, "C", CPDF_Boolean::Create(visible));
}

int CPDF_Rendition::GetFitStyle() const {
  return rendition_detail::IntegerOr(PDF_GetMHBEValue(dict_, "P", "F"), 5);
}

void CPDF_Rendition::SetFitStyle(int fit, bool best_effort) {
  PDF_PutMHBEValue(dict_, "P", best_effort, "F", CPDF_Number::Create(fit));
}

int CPDF_Rendition::GetDuration() const {
  const CPDF_Object* value = PDF_GetMHBEValue(dict_, "P", "D");
  if (!value) return -2;
  const CPDF_Dictionary* duration = value->AsDictionary();
  if (!duration) return 1;
  const CKL_ByteString kind = duration->GetStringDefault("S", "I");
  if (kind == CKL_ByteStringView("I")) return -2;
  if (kind == CKL_ByteStringView("F")) return -1;
  if (kind == CKL_ByteStringView("T")) {
    const CPDF_Dictionary* span = duration->GetDict("T");
    return span ? span->GetInteger("V") : 1;
  }
  return 1;
}

void CPDF_Rendition::SetDuration(int duration, bool best_effort) {
  if (!dict_) return;
  CPDF_ObjectPtr<CPDF_Dictionary> value(CPDF_Dictionary::Create());
  if (!value) return;
  value->PutName("Type", "MediaDuration");
  if (duration == -2) {
    value->PutName("S", "I");
  } else if (duration == -1) {
    value->PutName("S", "F");
  } else {
    CPDF_Dictionary* span = CPDF_Dictionary::Create();
    if (!span) return;
    span->PutName("Type", "Timespan");
    span->PutName("S", "S");
    span->PutInteger("V", duration);
    value->PutName("S", "T");
    value->Put("T", span);
  }
  PDF_PutMHBEValue(dict_, "P", best_effort, "D", value.release());
}

bool CPDF_Rendition::IsAutoPlay() const {
  return !rendition_detail::TextIs(PDF_GetMHBEValue(dict_, "P", "A"), "false");
}

void CPDF_Rendition::SetAutoPlay(bool auto_play, bool best_effort) {
  PDF_PutMHBEValue(dict_, "P", best_effort, "A", CPDF_Boolean::Create(auto_play));
}

int CPDF_Rendition::GetRepeatCount() const {
  return rendition_detail::IntegerOr(PDF_GetMHBEValue(dict_, "P", "RC"), 1);
}

void CPDF_Rendition::SetRepeatCount(int count, bool best_effort) {
  PDF_PutMHBEValue(dict_, "P", best_effort, "RC", CPDF_Number::Create(count));
}

namespace rendition_detail {

CPDF_Array* PlayerList(const CPDF_Dictionary* rendition, int kind) {
  if (!rendition || kind < 0 || kind >= CPDF_Rendition::kPlayerKindCount) return nullptr;
  const CPDF_Dictionary* params = rendition->GetDict("P");
  const CPDF_Dictionary* players = params ? params->GetDict("PL") : nullptr;
  return players ? players->GetArray(CPDF_Rendition::kPlayerKindKeys[kind]) : nullptr;
}

}  // namespace rendition_detail

int CPDF_Rendition::CountMediaPlayers(int kind) const {
  const CPDF_Array* list = rendition_detail::PlayerList(dict_, kind);
  return list ? list->GetCount() : 0;
}

CPDF_Dictionary* CPDF_Rendition::GetMediaPlayer(int kind, int index) const {
  const CPDF_Array* list = rendition_detail::PlayerList(dict_, kind);
  return list && index >= 0 && index < list->GetCount() ? list->GetDict(index) : nullptr;
}

int CPDF_Rendition::AddMediaPlayer(int kind, CPDF_Dictionary* player,
                                   CPDF_IndirectObjectTable* table) {
  if (!dict_ || !player || kind < 0 || kind >= kPlayerKindCount) return -1;
  CPDF_Array* list = rendition_detail::PlayerList(dict_, kind);
  if (!list) {
    CPDF_Dictionary* params = EnsurePlayParams();
    CPDF_Dictionary* players = params ? rendition_detail::EnsureDict(params, "PL") : nullptr;
    CPDF_Array* created = players ? CPDF_Array::Create() : nullptr;
    if (!created) return -1;
    players->Put(kPlayerKindKeys[kind], created);
    list = players->GetArray(kPlayerKindKeys[kind]);
    if (!list) return -1;
  }
  for (KL_INT32 i = 0; i < list->GetCount(); ++i) {
    if (list->GetDict(i) == player) return i;
  }
  if (player->IsIndirect() && !table) return -1;
  return list->Append(player, table) ? list->GetCount() - 1 : -1;
}

void CPDF_Rendition::RemoveMediaPlayer(int kind, const CPDF_Dictionary* player) {
  CPDF_Array* list = rendition_detail::PlayerList(dict_, kind);
  if (!list || !player) return;
  for (KL_INT32 i = 0; i < list->GetCount(); ++i) {
    if (list->GetDict(i) == player) {
      list->RemoveAt(i);
      return;
    }
  }
}

int CPDF_Rendition::GetWindowType() const {
  return rendition_detail::IntegerOr(PDF_GetMHBEValue(dict_, "SP", "W"), 3);
}

void CPDF_Rendition::SetWindowType(int type, bool best_effort) {
  PDF_PutMHBEValue(dict_, "SP", best_effort, "W", CPDF_Number::Create(type));
}

KL_DWORD CPDF_Rendition::GetScreenBackgroundColor() const {
  const CPDF_Object* value = PDF_GetMHBEValue(dict_, "SP", "B");
  const CPDF_Array* color = value ? value->AsArray() : nullptr;
  if (!color) return 0xFFFFFF;
  KL_DWORD result = 0;
  for (int i = 0; i < 3; ++i) {
    const KL_FLOAT component = i < color->GetCount() ? color->GetNumber(i) : 0.0f;
    result |= rendition_detail::ColorByte(component) << (8 * i);
  }
  return result;
}

void CPDF_Rendition::SetScreenBackgroundColor(KL_DWORD color, bool best_effort) {
  if (!dict_) return;
  CPDF_Array* array = CPDF_Array::Create();
  if (!array) return;
  for (int i = 0; i < 3; ++i)
    array->AppendNumber(static_cast<KL_FLOAT>((color >> (8 * i)) & 0xFF) * 0.003921569f);
  PDF_PutMHBEValue(dict_, "SP", best_effort, "B", array);
}

KL_FLOAT CPDF_Rendition::GetScreenOpacity() const {
  const CPDF_Object* value = PDF_GetMHBEValue(dict_, "SP", "O");
  return value ? value->GetNumber() : 1.0f;
}

void CPDF_Rendition::SetScreenOpacity(KL_FLOAT opacity, bool best_effort) {
  PDF_PutMHBEValue(dict_, "SP", best_effort, "O", CPDF_Number::CreateFloat(opacity));
}

int CPDF_Rendition::GetMonitor() const {
  return rendition_detail::IntegerOr(PDF_GetMHBEValue(dict_, "SP", "M"), 0);
}

void CPDF_Rendition::SetMonitor(int monitor, bool best_effort) {
  PDF_PutMHBEValue(dict_, "SP", best_effort, "M", CPDF_Number::Create(monitor));
}

bool CPDF_Rendition::GetFloatingWindowSize(int& width, int& height) const {
  const CPDF_Object* value = PDF_GetFloatingWindowValue(dict_, "D");
  const CPDF_Array* size = value ? value->AsArray() : nullptr;
  if (!size) return false;
  if (size->GetCount() > 0) width = size->GetInteger(0);
  if (size->GetCount() > 1) height = size->GetInteger(1);
  return true;
}

void CPDF_Rendition::SetFloatingWindowSize(int width, int height, bool best_effort) {
  if (!dict_) return;
  CPDF_Array* size = CPDF_Array::Create();
  if (!size) return;
  size->AppendInteger(width);
  size->AppendInteger(height);
  PDF_PutFloatingWindowValue(dict_, best_effort, "D", size);
}

int CPDF_Rendition::GetFloatingWindowRelativeType() const {
  return rendition_detail::IntegerOr(PDF_GetFloatingWindowValue(dict_, "RT"), 0);
}

void CPDF_Rendition::SetFloatingWindowRelativeType(int type, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "RT", CPDF_Number::Create(type));
}

int CPDF_Rendition::GetFloatingWindowPosition() const {
  const CPDF_Object* value = PDF_GetFloatingWindowValue(dict_, "P");
  return value && value->IsNumber() ? value->GetInteger() : 4;
}

void CPDF_Rendition::SetFloatingWindowPosition(int position, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "P", CPDF_Number::Create(position));
}

int CPDF_Rendition::GetFloatingWindowOffscreen() const {
  const CPDF_Object* value = PDF_GetFloatingWindowValue(dict_, "O");
  return value && value->IsNumber() ? value->GetInteger() : 1;
}

void CPDF_Rendition::SetFloatingWindowOffscreen(int offscreen, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "O", CPDF_Number::Create(offscreen));
}

bool CPDF_Rendition::HasFloatingWindowTitleBar() const {
  return !rendition_detail::TextIs(PDF_GetFloatingWindowValue(dict_, "T"), "false");
}

void CPDF_Rendition::SetFloatingWindowTitleBar(bool title_bar, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "T", CPDF_Boolean::Create(title_bar));
}

bool CPDF_Rendition::FloatingWindowHasCloseButton() const {
  return !rendition_detail::TextIs(PDF_GetFloatingWindowValue(dict_, "UC"), "false");
}

void CPDF_Rendition::SetFloatingWindowCloseButton(bool close_button, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "UC", CPDF_Boolean::Create(close_button));
}

int CPDF_Rendition::GetFloatingWindowResizeType() const {
  return rendition_detail::IntegerOr(PDF_GetFloatingWindowValue(dict_, "R"), 0);
}

void CPDF_Rendition::SetFloatingWindowResizeType(int type, bool best_effort) {
  PDF_PutFloatingWindowValue(dict_, best_effort, "R", CPDF_Number::Create(type));
}

bool CPDF_Rendition::GetFloatingWindowTitle(std::vector<CKL_WideString>& texts) const {
  const CPDF_Object* value = PDF_GetFloatingWindowValue(dict_, "TT");
  return PDF_ReadMultiLanguageText(value ? value->AsArray() : nullptr, texts);
}

void CPDF_Rendition::SetFloatingWindowTitle(const std::vector<CKL_WideString>& texts,
                                            bool best_effort) {
  if (!dict_) return;
  PDF_PutFloatingWindowValue(dict_, best_effort, "TT", rendition_detail::TextArray(texts));
}
