#include "markup/comments/hook/creader_commenthook.h"

#include <algorithm>
#include <cstring>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace commenthook_detail {

constexpr CKL_ByteStringView kCommentSubtypes[] = {
    "Text",      "FreeText",  "Line",     "Square",    "Circle", "Polygon", "PolyLine",
    "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret",  "Ink",     "FileAttachment",
};

CPDF_Dictionary* DictOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

bool IsReplyDict(const CPDF_Dictionary* dict) {
  return dict && dict->HasKey("IRT") && dict->GetStringDefault("RT", "R") == "R";
}

}  // namespace commenthook_detail

using namespace commenthook_detail;

bool Reader_IsCommentAnnot(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core) return false;
  // Asked for every comment as its page shows: a name is compared where it
  // is stored, and only another kind of value is read as text.
  const CPDF_Dictionary* dict = core->GetAnnotDict();
  const CPDF_Object* value = dict ? dict->GetRawValue("Subtype") : nullptr;
  const CPDF_Name* name = value ? value->AsName() : nullptr;
  const CKL_ByteString text = name ? CKL_ByteString() : core->GetSubtype();
  const CKL_ByteStringView subtype =
      name ? CKL_ByteStringView(name->GetName()) : CKL_ByteStringView(text);
  return std::any_of(std::begin(kCommentSubtypes), std::end(kCommentSubtypes),
                     [&](const CKL_ByteStringView& kind) { return subtype == kind; });
}

int32_t CReader_CommentHook::Contains(CReader_Annot* annot) {
  return Reader_IsCommentAnnot(annot) ? 1 : 0;
}

CReader_Annot* CReader_CommentHook::GetHead(CReader_Annot* annot) {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  if (!markup) return nullptr;
  if (CReader_MarkupAnnot* head = markup->GetGroupHead()) return head;
  if (markup->IsReply()) return nullptr;
  return annot;
}

int32_t CReader_CommentHook::GetMemberCount(CReader_Annot* head) {
  CPDF_Annotation* core = head ? head->GetCoreAnnot() : nullptr;
  if (!core) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < core->CountIRTNotes(); ++i) {
    CPDF_Annotation* note = core->GetIRTNote(i);
    CPDF_Dictionary* dict = note ? note->GetAnnotDict() : nullptr;
    if (dict && dict->GetString("RT") == "Group") ++count;
  }
  return count;
}

CReader_Annot* CReader_CommentHook::GetMember(CReader_Annot* head, int32_t index) {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(head);
  if (!markup || index < 0) return nullptr;
  return markup->GetGroupMember(index + 1);
}

int32_t CReader_CommentHook::IsActive(CReader_Annot* annot) {
  CPDF_Dictionary* dict = DictOf(annot);
  if (!dict || IsReplyDict(dict) || !visibility_) return 0;
  return visibility_->IsCommentShown(annot) ? 1 : 0;
}

int32_t CReader_CommentHook::AddListener(CReader_CommentListener* listener) {
  if (!listener) return 0;
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
  return 1;
}

void CReader_CommentHook::RemoveListener(CReader_CommentListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (listener && it != listeners_.end()) listeners_.erase(it);
}

CReader_CommentListenerList* Reader_GetCommentListenerList(IReader_App* app) {
  auto* module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(app, kMarkupAnnotModuleName);
  return module ? module->GetHook() : nullptr;
}
