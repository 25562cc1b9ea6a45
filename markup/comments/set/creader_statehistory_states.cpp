// Review and checkmark states of the set's annotations and the review
// history tree.
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_document.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "markup/comments/undo/creader_setstatusundoitem.h"
#include "platform/framework/fw_controls.h"

bool CReader_StateHistory::CommonState(const CKL_ByteString& model, CKL_ByteString& out) {
  if (Count() == 0) return false;
  out = At(0)->GetCurrentState(model);
  for (int32_t i = 1; i < Count(); ++i)
    if (At(i)->GetCurrentState(model) != out) return false;
  return true;
}

bool CReader_StateHistory::GetCommonReviewState(CKL_ByteString& out) {
  return CommonState("Review", out);
}

bool CReader_StateHistory::GetCommonMarkedState(CKL_ByteString& out) {
  return CommonState("Marked", out);
}

bool CReader_StateHistory::SetReviewState(const CKL_ByteString& state) {
  return SetState("Review", state);
}

bool CReader_StateHistory::SetMarkedState(const CKL_ByteString& state) {
  return SetState("Marked", state);
}

bool CReader_StateHistory::SetState(const CKL_ByteString& model, const CKL_ByteString& state) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  const bool review = model == "Review";
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    CReader_MarkupAnnot* annot = At(i);
    CKL_DateTime old_date;
    annot->GetModifiedDate(old_date);
    if (annot->GetCurrentState(model) != state) {
      CReader_MarkupAnnot* reply = annot->SetReviewState(model, state);
      CPDF_Dictionary* reply_dict = reply ? reply->GetAnnotDict() : nullptr;
      CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
      if (review) {
        if (CReader_MarkupPopup* popup = annot->GetPopupPart()) popup->SetWndState(state, nullptr);
        if (panel) panel->SetReviewState(annot, reply_dict, 0);
      } else if (reply && panel) {
        panel->SetMarked(annot, state == "Marked" ? 1 : 0, 0);
      }
      if (reply_dict && undo) {
        CReader_UndoItem* item = nullptr;
        if (review)
          item = new CReader_SetStatusUndoItem(reply_dict, annot->GetOwnerPage());
        else
          item = new CReader_AnnotUndoItem(reply_dict, annot->GetOwnerPage(), kAnnotUndoCreated);
        undo->AddItem(document_, item, 0);
      }
    }
    const CKL_DateTime now;
    annot->SetModifiedDate(now);
    if (undo) {
      auto* item = new CReader_MarkupPropUndoItem(annot);
      item->SetDates(old_date, now);
      undo->AddItem(document_, item, 0);
    }
    NotifyChanged(annot, i, n);
  }
  return true;
}

namespace state_history_states {

struct StateText {
  const char* state;
  uint32_t id;
};
constexpr StateText kReviewStateTexts[] = {
    {"None", 22572},      {"Accepted", 22573},  {"Rejected", 22574},
    {"Cancelled", 22575}, {"Completed", 22576},
};

}  // namespace state_history_states

bool CReader_StateHistory::FillHistoryTree(const CKL_ByteString& model, FwTreeCtrl* tree,
                                           PlatTreeItem* parent) {
  CReader_MarkupAnnot* annot = At(0);
  if (!annot || !tree) return false;
  bool inserted = false;
  const int32_t count = annot->CountStateChain(model);
  for (int32_t j = 1; j <= count; ++j) {
    CReader_MarkupAnnot* reply = annot->GetStateAt(model, j);
    if (!reply) continue;
    CKL_DateTime date;
    if (!reply->GetModifiedDate(date)) reply->GetCreationDate(date);
    CKL_ByteString state;
    reply->GetState(state);
    CKL_WideString state_text;
    for (const auto& entry : state_history_states::kReviewStateTexts)
      if (state == entry.state) state_text = Reader_LoadCommentString(app_, entry.id);
    if (state_text.IsEmpty()) state_text = CKL_WideString::FromLocal(state);
    CKL_WideString author;
    reply->GetTitle(author);
    CKL_WideString line = author;
    line += u": ";
    line += state_text;
    line += u", ";
    line += Reader_FormatDateTime(app_, date, false);
    if (tree->InsertItem(line, parent, TVI_LAST)) inserted = true;
  }
  return inserted;
}
