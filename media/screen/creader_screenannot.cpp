#include "media/screen/creader_screenannot.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "media/core/media_imageform.h"
#include "media/players/creader_player.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "pdf/page/cpdf_page.h"

namespace screenannot_detail {

// Additional-action keys by trigger number.
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};
constexpr int32_t kTriggerMouseUp = 3;

// A NaN opacity reads as 0, like any value below the range.
float ClampUnit(float value) {
  if (!(value >= 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

// Calls fn(page view, inner map) for every page view of the player map.
template <typename Fn>
void ForEachInner(const CKL_MapPtrToPtr& map, Fn fn) {
  KL_POSITION position = map.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    map.GetNextAssoc(position, key, value);
    fn(key, static_cast<CKL_MapPtrToPtr*>(value));
  }
}

template <typename Fn>
void ForEachPlayer(const CKL_MapPtrToPtr& inner, Fn fn) {
  KL_POSITION position = inner.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    inner.GetNextAssoc(position, key, value);
    fn(static_cast<CReader_Player*>(value));
  }
}

// Releases every player of the inner map and empties it.
bool ReleaseInner(CKL_MapPtrToPtr* inner) {
  bool released = false;
  ForEachPlayer(*inner, [&released](CReader_Player* player) {
    if (!player) return;
    player->Release();
    released = true;
  });
  inner->RemoveAll();
  return released;
}

}  // namespace screenannot_detail

using namespace screenannot_detail;

int32_t Media_NormalizeRotation(int64_t degrees) {
  int64_t value = degrees % 360;
  if (value < 0) value += 360;
  return static_cast<int32_t>(value / 90 * 90);
}

int32_t Media_GetPageRotation(const CPDF_Dictionary* page_dict) {
  const CPDF_Object* rotate = page_dict ? PDF_LookupInherited(page_dict, "Rotate") : nullptr;
  return rotate ? static_cast<int32_t>(rotate->GetInteger() % 360) : 0;
}

CReader_ScreenAnnot::CReader_ScreenAnnot(CPDF_Annotation* core_annot, CReader_Page* owner)
    : CReader_BaseAnnot(core_annot, owner) {}

CReader_ScreenAnnot::~CReader_ScreenAnnot() { ReleaseAllPlayers(); }

CKL_ByteString CReader_ScreenAnnot::GetToolName() {
  return GetMediaKind() == kScreenMediaImage ? "Image" : "Movie";
}

CPDF_Dictionary* CReader_ScreenAnnot::GetMK(bool create) const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return nullptr;
  if (CPDF_Dictionary* mk = dict->GetDict("MK")) return mk;
  if (!create) return nullptr;
  CPDF_Dictionary* mk = CPDF_Dictionary::Create();
  if (!mk) return nullptr;
  dict->Put("MK", mk);
  return dict->GetDict("MK") == mk ? mk : nullptr;
}

void CReader_ScreenAnnot::SetRotation(int32_t degrees) {
  if (CPDF_Dictionary* mk = GetMK(true)) mk->PutInteger("R", Media_NormalizeRotation(degrees));
}

int32_t CReader_ScreenAnnot::GetRotation() const {
  CPDF_Dictionary* mk = GetMK(false);
  return mk ? mk->GetInteger("R") : 0;
}

void CReader_ScreenAnnot::SetOpacity(int32_t percent) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  dict->PutNumber("CA", static_cast<float>(percent) * 0.01f);
}

int32_t CReader_ScreenAnnot::GetOpacity() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || !dict->HasKey("CA")) return 100;
  return static_cast<int32_t>(ClampUnit(dict->GetNumber("CA")) * 100.0f + 0.5f);
}

void CReader_ScreenAnnot::SetBorderColor(const CReader_MediaColor& color) {
  int32_t count = 0;
  switch (color.kind) {
    case CReader_MediaColor::kGray:
      count = 1;
      break;
    case CReader_MediaColor::kRGB:
      count = 3;
      break;
    case CReader_MediaColor::kCMYK:
      count = 4;
      break;
    default:
      return;
  }
  CPDF_Dictionary* mk = GetMK(true);
  CPDF_Array* array = mk ? CPDF_Array::Create() : nullptr;
  if (!array) return;
  for (int32_t i = 0; i < count; ++i) array->AppendNumber(color.components[i]);
  mk->Put("BC", array);
}

void CReader_ScreenAnnot::SetImage(const CKL_WideString& path) {
  if (!GetAnnotDict()) return;
  CPDF_Document* document = GetPDFDocument();
  CPDF_Stream* form = document ? Media_CreateImageForm(document, path) : nullptr;
  CPDF_Dictionary* mk = GetMK(form != nullptr);
  if (!mk) return;
  if (form)
    mk->PutReference("I", document->GetObjectTable(), form->GetObjNum());
  else
    mk->Remove("I");
}

CPDF_Stream* CReader_ScreenAnnot::GetIcon() const {
  CPDF_Dictionary* mk = GetMK(false);
  return mk ? mk->GetStream("I") : nullptr;
}

CPDF_Dictionary* CReader_ScreenAnnot::GetIconFit() const {
  CPDF_Dictionary* mk = GetMK(false);
  return mk ? mk->GetDict("IF") : nullptr;
}

void CReader_ScreenAnnot::SetIconFit(CPDF_Dictionary* fit) {
  if (fit && fit == GetIconFit()) return;
  CPDF_Dictionary* mk = GetAnnotDict() ? GetMK(fit != nullptr) : nullptr;
  if (!mk) {
    // Taken over even when it cannot be stored.
    if (fit) fit->Release();
    return;
  }
  if (!fit) {
    mk->Remove("IF");
    return;
  }
  CPDF_Document* document = GetPDFDocument();
  mk->Put("IF", fit, document ? document->GetObjectTable() : nullptr);
}

void CReader_ScreenAnnot::SetAction(CPDF_Dictionary* action) {
  if (!action) {
    RemoveAction();
    return;
  }
  CReader_BaseAnnot::SetAction(action);
}

CPDF_Dictionary* CReader_ScreenAnnot::GetPlayAction() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return nullptr;
  if (CPDF_Dictionary* action = dict->GetDict("A")) return action;
  CPDF_Dictionary* aa = dict->GetDict("AA");
  return aa ? aa->GetDict(kTriggerKeys[kTriggerMouseUp]) : nullptr;
}

int32_t CReader_ScreenAnnot::GetRenditionNames(int32_t trigger, CKL_WideStringArray& names,
                                               std::vector<CPDF_Dictionary*>& renditions) const {
  CPDF_Dictionary* action = nullptr;
  if (trigger == kTriggerMouseUp) {
    action = GetPlayAction();
  } else if (trigger >= 0 && trigger < static_cast<int32_t>(std::size(kTriggerKeys))) {
    CPDF_Dictionary* aa = GetAdditionalActions();
    action = aa ? aa->GetDict(kTriggerKeys[trigger]) : nullptr;
  }
  if (!action) return 0;
  const CPDF_Action play(action);
  const int count = play.CountRenditions();
  for (int i = 0; i < count; ++i) {
    CPDF_Dictionary* rendition = play.GetRendition(i);
    names.Add(CPDF_Rendition(rendition).GetName());
    renditions.push_back(rendition);
  }
  return count;
}

void CReader_ScreenAnnot::SetTitle(const CKL_WideString& title) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict) return;
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, title, title.GetLength());
  dict->PutString("T", bytes);
}

CKL_WideString CReader_ScreenAnnot::GetTitle() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetWideText("T") : CKL_WideString();
}

uint32_t CReader_ScreenAnnot::GetColor() const {
  uint32_t color = 0;
  return CReader_BaseAnnot::GetColor(color) ? color : 0;
}

int32_t CReader_ScreenAnnot::GetMediaKind() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict && dict->HasKey("IT") ? kScreenMediaImage : kScreenMediaMovie;
}

CPDF_Dictionary* CReader_ScreenAnnot::GetPageDict() const {
  CPDF_Dictionary* dict = GetAnnotDict();
  return dict ? dict->GetDict("P") : nullptr;
}

CReader_Document* CReader_ScreenAnnot::GetDocument() const {
  CReader_Page* page = const_cast<CReader_ScreenAnnot*>(this)->GetOwnerPage();
  return page ? page->GetDocument() : nullptr;
}

int32_t CReader_ScreenAnnot::CountUsablePlayers(CPDF_Dictionary* /*action*/) { return 0; }

CReader_Player* CReader_ScreenAnnot::GetPlayer(CReader_PageView* page_view, CPDF_Dictionary* action,
                                               CKL_WideString& /*media_path*/, bool& /*temp_file*/,
                                               bool /*create*/, int32_t /*choice*/,
                                               const CReader_ScreenPlayerTable* /*players*/,
                                               int32_t /*list_mode*/) {
  auto* inner = static_cast<CKL_MapPtrToPtr*>(players_.GetValueAt(page_view));
  return inner ? static_cast<CReader_Player*>(inner->GetValueAt(action)) : nullptr;
}

CReader_Player* CReader_ScreenAnnot::CreatePlayer(CReader_PageView* /*page_view*/,
                                                  CPDF_Dictionary* /*action*/,
                                                  CKL_WideString& /*media_path*/,
                                                  bool& /*temp_file*/, int32_t /*choice*/,
                                                  const CReader_ScreenPlayerTable* /*players*/,
                                                  int32_t /*list_mode*/) {
  return nullptr;
}

KL_RECT CReader_ScreenAnnot::GetPlayerRect(CReader_PageView* /*page_view*/) { return KL_RECT{}; }

void CReader_ScreenAnnot::UpdatePlayerRects(CReader_PageView* /*page_view*/) {}

bool CReader_ScreenAnnot::ReleaseAllPlayers() {
  bool released = false;
  ForEachInner(players_, [&released](void*, CKL_MapPtrToPtr* inner) {
    if (!inner) return;
    released = ReleaseInner(inner) || released;
    delete inner;
  });
  players_.RemoveAll();
  return released;
}

void CReader_ScreenAnnot::ReleasePagePlayers(CReader_PageView* page_view) {
  if (auto* inner = static_cast<CKL_MapPtrToPtr*>(players_.GetValueAt(page_view)))
    ReleaseInner(inner);
}

void CReader_ScreenAnnot::RemovePlayer(CReader_Player* player) {
  if (!player) return;
  void* owner_view = nullptr;
  void* owner_action = nullptr;
  CKL_MapPtrToPtr* owner = nullptr;
  ForEachInner(players_, [&](void* page_view, CKL_MapPtrToPtr* inner) {
    if (owner || !inner) return;
    KL_POSITION position = inner->GetStartPosition();
    while (position) {
      void* action = nullptr;
      void* value = nullptr;
      inner->GetNextAssoc(position, action, value);
      if (value != player) continue;
      owner = inner;
      owner_view = page_view;
      owner_action = action;
      return;
    }
  });
  if (!owner) return;
  player->Release();
  owner->RemoveKey(owner_action);
  if (owner->GetCount() == 0) {
    delete owner;
    players_.RemoveKey(owner_view);
  }
}

void CReader_ScreenAnnot::PauseAll() {
  ForEachInner(players_, [](void*, CKL_MapPtrToPtr* inner) {
    if (inner) ForEachPlayer(*inner, [](CReader_Player* player) { player->Pause(); });
  });
}

void CReader_ScreenAnnot::ResumeAll() {
  ForEachInner(players_, [](void*, CKL_MapPtrToPtr* inner) {
    if (inner) ForEachPlayer(*inner, [](CReader_Player* player) { player->Resume(); });
  });
}

void CReader_ScreenAnnot::OnPlayerStateChanged(CReader_Player* /*player*/, int /*state*/) {}

CReader_ScreenAnnot* Media_AsScreenAnnot(CReader_Annot* annot) {
  return dynamic_cast<CReader_ScreenAnnot*>(annot);
}
