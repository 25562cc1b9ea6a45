#include "markup/comments/undo/creader_setstatusundoitem.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markupannot.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "pdf/document/cpdf_dictionary.h"

CReader_SetStatusUndoItem::CReader_SetStatusUndoItem(CPDF_Dictionary* reply, CReader_Page* page)
    : page_(page), reply_(reply), popup_(reply ? reply->GetDict("Popup") : nullptr) {}

void CReader_SetStatusUndoItem::Undo() {
  CReader_MarkupAnnot* reply = Reader_FindMarkupOnPage(page_, reply_);
  // The comment is found past the earlier state replies the chain links to.
  CReader_MarkupAnnot* annot =
      reply ? Reader_FindMarkupOnPage(page_, Reader_FindStateReplyTarget(reply_)) : nullptr;
  if (!reply || !annot) return;
  annot->RebuildRelations();
  const int32_t count = annot->CountStateChain("Review");
  for (int32_t j = 1; j <= count; ++j) {
    CReader_MarkupAnnot* each = annot->GetStateAt("Review", j);
    if (!each || each->GetAnnotDict() != reply_) continue;
    annot->RemoveStateReply(each);
    if (CReader_MarkupAnnot* parent = Reader_FindMarkupOnPage(page_, reply_->GetDict("IRT")))
      parent->RemoveStateReply(each);
    each->DestroyPopup();
    if (popup_)
      if (CReader_Annot* popup = page_->FindAnnotByDict(popup_)) page_->DeleteAnnot(popup);
    page_->DeleteAnnot(each);
    break;
  }
  annot->RebuildRelations();
  annot->UpdateReviewDisplay();
  CReader_Document* document = page_->GetDocument();
  Reader_RefreshPropertyBox(document ? document->GetApp() : nullptr);
}

void CReader_SetStatusUndoItem::Redo() {
  if (!page_ || !reply_) return;
  CReader_MarkupAnnot* annot = Reader_FindMarkupOnPage(page_, Reader_FindStateReplyTarget(reply_));
  if (!annot) return;
  auto* reply = dynamic_cast<CReader_MarkupAnnot*>(page_->AddAnnotFromDict(reply_, -1));
  if (reply) {
    if (popup_) {
      if (!page_->FindAnnotByDict(popup_)) page_->AddAnnotFromDict(popup_, -1);
      if (!reply->GetPopupPart()) reply->CreatePopupPart(popup_);
    }
    CReader_MarkupAnnot* parent = Reader_FindMarkupOnPage(page_, reply_->GetDict("IRT"));
    (parent ? parent : annot)->AppendStateReply(reply);
  }
  annot = Reader_FindMarkupOnPage(page_, Reader_FindStateReplyTarget(reply_));
  if (!annot) return;
  annot->RebuildRelations();
  annot->UpdateReviewDisplay();
}

CKL_WideString CReader_SetStatusUndoItem::GetCaption() {
  if (!page_) return {};
  CReader_Document* document = page_->GetDocument();
  return Reader_LoadCommentString(document ? document->GetApp() : nullptr, 22590);
}
