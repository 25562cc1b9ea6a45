// The popup part and tooltip of the markup annotation, its generated names
// and its move to another page.
#include <ctime>
#include <iterator>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/kl_guid.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/system/win_kernel.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace markuppopup_annot_detail {

bool g_uuid_fails = false;

// Whether an annotation the page lists, other than annot, names the popup
// in its "Popup".
bool OtherNames(CPDF_Dictionary* page, const CPDF_Dictionary* annot, const CPDF_Dictionary* popup) {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* each = annots->GetDict(i);
    if (each && each != annot && each != popup && each->GetDict("Popup") == popup) return true;
  }
  return false;
}

// The modify-annotations permission of the page's document.
bool CanModify(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document && (document->CheckPermission(0x20) & 0x20) != 0;
}

// "_%X" of a 32-bit value.
CKL_WideString HexPart(uint32_t value) {
  CKL_WideString part;
  part.Format(u"_%X", value);
  return part;
}

// The name made without the UUID service: the prefix, two time stamps a
// short sleep apart and a drawn number.
CKL_WideString FallbackName() {
  CKL_WideString name = u"Kelst_Orvane_";
  name += HexPart(static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(std::clock()));
  std::srand(50);
  // The generator's 15 bits, as the stored names were made with; the draw
  // ends at the first value of at least 10, so the sleep stays short.
  int32_t wait = 0;
  do {
    wait = std::rand() & 0x7FFF;
  } while (wait < 10);
  Sleep(static_cast<DWORD>(wait % 1000));
  name += HexPart(static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(std::clock()));
  int32_t r = 0;
  for (int32_t tries = 0; r == 0 && tries < 1000; ++tries) {
    std::srand(static_cast<unsigned>(std::clock()) + static_cast<unsigned>(tries));
    r = std::rand();
  }
  if (r == 0) r = 1;
  name += HexPart(static_cast<uint32_t>(std::clock()) * static_cast<uint32_t>(r));
  return name;
}

}  // namespace markuppopup_annot_detail

using namespace markuppopup_annot_detail;

void Reader_SetUuidFailureForTesting(bool fail) { g_uuid_fails = fail; }

CReader_MarkupPopup* CReader_MarkupAnnot::CreatePopupPart(CPDF_Dictionary* popup_dict) {
  // The new part is in place before the old one goes: closing the old
  // part's windows commits what was typed into them, and that asks for the
  // popup again, which must not make a second popup annotation.
  std::unique_ptr<CReader_MarkupPopup> old = std::move(popup_);
  popup_ = std::make_unique<CReader_MarkupPopup>(GetOwnerPage(), GetAnnotDict(), popup_dict);
  popup_->CreatePopupDict();
  old.reset();
  return popup_.get();
}

CReader_MarkupPopup* CReader_MarkupAnnot::GetPopup(bool create) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || dict->HasKey("KelstTag")) return nullptr;
  if (!popup_ && create && CanModify(GetOwnerPage())) {
    popup_ = std::make_unique<CReader_MarkupPopup>(GetOwnerPage(), dict, nullptr);
    popup_->CreatePopupDict();
    CKL_FloatRect rect = popup_->GetRect();
    if (rect.left >= rect.right || rect.bottom >= rect.top) popup_->PlaceDefault();
  }
  return popup_.get();
}

void CReader_MarkupAnnot::DestroyPopup() {
  if (!popup_) return;
  popup_->RemovePopupAnnot();
  popup_.reset();
}

CPDF_Dictionary* CReader_MarkupAnnot::GetPopupDict() {
  return popup_ && popup_->GetPopupAnnot() ? popup_->GetPopupDict() : nullptr;
}

void CReader_MarkupAnnot::ShowTooltip(HWND window, const POINT& point) {
  CPDF_Dictionary* dict = GetAnnotDict();
  if (!dict || tooltip_) return;
  const CKL_WideString title = dict->GetWideText("T");
  CKL_WideString text = dict->GetWideText("Contents");
  if (title.IsEmpty() && text.IsEmpty()) return;
  CReader_Page* page = GetOwnerPage();
  void* app = page && page->GetDocument() ? page->GetDocument()->GetApp() : nullptr;
  tooltip_ = Reader_CreateAnnotTooltip(app, window);
  if (!tooltip_) return;
  tooltip_->SetTitle(title);
  tooltip_->SetContents(text);
  tooltip_->SetPosition(POINT{point.x, point.y + 20});
  tooltip_->Show(1);
}

void CReader_MarkupAnnot::HideTooltip() {
  if (!tooltip_) return;
  Reader_DestroyAnnotTooltip(tooltip_);
  tooltip_ = nullptr;
}

int32_t CReader_MarkupAnnot::CanShowPopup() {
  return (GetFlags() & (0x01 | 0x02 | 0x20)) ? 0 : popup_allowed_;
}

CKL_ByteString CReader_MarkupAnnot::GenerateName() {
  CKL_WideString name;
  if (!g_uuid_fails) {
    KL_BYTE guid[16];
    KL_GUID_CreateV4(guid);
    // The RFC 4122 variant, so that readers take the name for a UUID.
    guid[8] = static_cast<KL_BYTE>((guid[8] & 0x3F) | 0x80);
    CKL_ByteString text;
    KL_GUID_ToString(guid, text, true);
    for (int i = 0; i < text.GetLength(); ++i)
      name +=
          static_cast<char16_t>(text[i] >= 'A' && text[i] <= 'F' ? text[i] - 'A' + 'a' : text[i]);
  }
  if (name.GetLength() != 36) name = FallbackName();
  return name.UTF8Encode();
}

void CReader_MarkupAnnot::MoveToPage(CReader_Page* old_page, CReader_Page* new_page) {
  std::set<const CPDF_Dictionary*> visited;
  MoveChainToPage(old_page, new_page, visited, 0);
}

void CReader_MarkupAnnot::MoveChainToPage(CReader_Page* old_page, CReader_Page* new_page,
                                          std::set<const CPDF_Dictionary*>& visited,
                                          int32_t depth) {
  if (!visited.insert(GetAnnotDict()).second || depth >= kMaxRelationDepth) return;
  for (CReader_RelationList* list : {&replies_, &state_replies_}) {
    for (CReader_RelationList::Node* node = list->GetHead(); node; node = node->next) {
      CReader_MarkupAnnot* related = node->annot;
      if (visited.count(related->GetAnnotDict())) continue;
      if (old_page) {
        // A reply's own popup (other writers give replies one) goes along,
        // as a moved comment's does; a popup another comment owns stays
        // with it. A reply shows in its thread's popup, so one that another
        // comment of the page shows as its note stays for that comment.
        CReader_MarkupPopup* part = related->GetPopupPart();
        CPDF_Dictionary* popup = part ? part->GetPopupDict() : nullptr;
        const bool popup_moves =
            Reader_PopupMovesWith(related->GetAnnotDict(), popup, old_page) &&
            old_page->FindAnnotByDict(popup) &&
            !OtherNames(old_page->GetPageDict(), related->GetAnnotDict(), popup);
        old_page->MoveAnnotToPage(new_page, related);
        if (popup_moves) part->MovePopupAnnot(old_page, new_page);
      }
      related->MoveChainToPage(old_page, new_page, visited, depth + 1);
    }
  }
  SetOwnerPage(new_page);
}

bool Reader_IsOwnPopup(const CPDF_Dictionary* annot, const CPDF_Dictionary* popup) {
  if (!annot || !popup) return false;
  const CPDF_Dictionary* parent = popup->GetDict("Parent");
  return !parent || parent == annot;
}

namespace markuppopup_annot_detail {

bool Lists(CPDF_Dictionary* page, const CPDF_Dictionary* dict) {
  const CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
    if (annots->GetDict(i) == dict) return true;
  return false;
}

}  // namespace markuppopup_annot_detail

CReader_Page* Reader_FindPageListing(CReader_Document* document, const CPDF_Dictionary* dict) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core || !dict) return nullptr;
  const CPDF_Dictionary* hint = dict->GetDict("P");
  const KL_INT32 hinted = hint && hint->GetObjNum() ? core->IndexOfPage(hint->GetObjNum()) : -1;
  if (hinted >= 0 && Lists(core->PageDictAt(hinted), dict)) return document->GetPage(hinted);
  for (KL_INT32 i = 0; i < core->PageCount(); ++i)
    if (i != hinted && Lists(core->PageDictAt(i), dict)) return document->GetPage(i);
  return nullptr;
}

bool Reader_PopupMovesWith(const CPDF_Dictionary* annot, CPDF_Dictionary* popup,
                           CReader_Page* from) {
  if (!from || !Reader_IsOwnPopup(annot, popup)) return false;
  if (from->FindAnnotByDict(popup)) return true;
  CReader_Page* listing = Reader_FindPageListing(from->GetDocument(), popup);
  return !listing || listing == from;
}

CReader_Annot* Reader_AddMovedPopup(CReader_Page* page, CPDF_Dictionary* popup) {
  if (!page || !popup) return nullptr;
  static constexpr const char* kFilledIn[] = {"M", "F", "NM"};
  bool had[std::size(kFilledIn)];
  for (size_t i = 0; i < std::size(kFilledIn); ++i) had[i] = popup->HasKey(kFilledIn[i]);
  CReader_Annot* added = page->AddAnnotFromDict(popup, -1);
  for (size_t i = 0; i < std::size(kFilledIn); ++i)
    if (!had[i]) popup->Remove(kFilledIn[i]);
  return added;
}

void Reader_OpenMarkupPopup(CReader_Annot* annot, bool open) {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  CReader_MarkupPopup* popup = markup ? markup->GetPopup(true) : nullptr;
  if (!popup) return;
  popup->SetOpen(open);
  popup->ShowWnd(open, nullptr);
  popup->ShowWndConnector(open, nullptr);
}
