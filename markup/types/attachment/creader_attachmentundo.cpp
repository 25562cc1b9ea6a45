#include "markup/types/attachment/creader_attachmentundo.h"

#include <algorithm>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_dictionary.h"

namespace attachment_undo_detail {

CReader_App* AppOf(IReader_Document* document) {
  return document ? dynamic_cast<CReader_App*>(document->GetApp()) : nullptr;
}

CReader_App* AppOf(CReader_Page* page) { return AppOf(page ? page->GetDocument() : nullptr); }

CKL_WideString Caption(CReader_App* app, uint32_t id, const char16_t* fallback) {
  CKL_WideString text = Reader_LoadAttachmentString(app, id);
  return text.IsEmpty() ? CKL_WideString(fallback) : text;
}

CReader_MarkupAnnot* Find(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(page->FindAnnotByDict(dict));
}

CKL_FloatRect Grown(const CKL_FloatRect& rect, float by) {
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

void Repaint(CReader_Page* page, const CKL_FloatRect& rect) {
  if (page) page->InvalidateRects(nullptr, std::vector<CKL_FloatRect>{rect});
}

// The page rectangle in each view of the page, grown there by some device
// pixels on every side.
void RepaintGrownOnScreen(CReader_Page* page, const CKL_FloatRect& rect, int32_t pixels) {
  for (int32_t i = 0; page && i < page->CountPageViews(); ++i) {
    CReader_PageView* view = page->GetPageView(i);
    if (!view) continue;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->PageToDevice(rect.left, rect.top, &x1, &y1);
    view->PageToDevice(rect.right, rect.bottom, &x2, &y2);
    float a_x = 0, a_y = 0, b_x = 0, b_y = 0;
    view->DeviceToPage(std::min(x1, x2) - pixels, std::min(y1, y2) - pixels, &a_x, &a_y);
    view->DeviceToPage(std::max(x1, x2) + pixels, std::max(y1, y2) + pixels, &b_x, &b_y);
    view->InvalidatePageRects({CKL_FloatRect(std::min(a_x, b_x), std::max(a_x, b_x),
                                             std::min(a_y, b_y), std::max(a_y, b_y))});
  }
}

void TellPanels(CReader_App* app, CReader_MarkupAnnot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  Reader_RefreshPropertyBox(app);
}

bool PopupMayShow(CReader_App* app, CReader_MarkupAnnot* annot) {
  CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app);
  return !comments || comments->IsCommentShown(annot);
}

void Regenerate(CReader_MarkupAnnot* annot) {
  annot->ClearCachedAppearance();
  annot->ResetAppearance();
}

}  // namespace attachment_undo_detail

// -- Creation ------------------------------------------------------------------

CReader_AttachmentCreateUndo::CReader_AttachmentCreateUndo(CReader_Page* page,
                                                           CPDF_Dictionary* dict,
                                                           CPDF_Dictionary* popup_dict,
                                                           const CKL_DateTime& modified)
    : page_(page), dict_(dict), popup_dict_(popup_dict), modified_(modified) {}

CKL_WideString CReader_AttachmentCreateUndo::GetCaption() {
  namespace d = attachment_undo_detail;
  return d::Caption(d::AppOf(page_), kAttachCaptionCreate, u"Create 'File Attachment'");
}

void CReader_AttachmentCreateUndo::Undo() {
  namespace d = attachment_undo_detail;
  CReader_MarkupAnnot* annot = d::Find(page_, dict_);
  if (!annot) return;
  CReader_App* app = d::AppOf(page_);
  if (CReader_AttachmentsNotify* notify = Reader_GetAttachmentsNotify(app))
    notify->AnnotRemoved(annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->RemoveAnnot(annot, 1);
  const CKL_FloatRect rect = d::Grown(annot->GetRect(), 5);
  if (popup_dict_) {
    if (CReader_Annot* popup = page_->FindAnnotByDict(popup_dict_)) page_->RemoveAnnot(popup);
  }
  page_->RemoveAnnot(annot);
  d::Repaint(page_, rect);
  Reader_MarkPageChanged(page_);
}

void CReader_AttachmentCreateUndo::Redo() {
  namespace d = attachment_undo_detail;
  if (!page_ || !dict_ || d::Find(page_, dict_)) return;
  auto* annot = dynamic_cast<CReader_MarkupAnnot*>(page_->AddAnnotFromDict(dict_, -1));
  if (!annot) return;
  CReader_App* app = d::AppOf(page_);
  annot->SetModifiedDate(modified_);
  if (popup_dict_) {
    if (!page_->FindAnnotByDict(popup_dict_)) page_->AddAnnotFromDict(popup_dict_, -1);
    if (CReader_MarkupPopup* popup = annot->CreatePopupPart(popup_dict_)) {
      popup->UpdateWnd(nullptr);
      popup->PlaceDefault();
      popup->PlaceWndDefault(nullptr);
      if (popup->GetOpen() && d::PopupMayShow(app, annot)) popup->ShowWnd(true, nullptr);
    }
  }
  page_->InvalidateAnnot(nullptr, annot);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->AddAnnot(annot, 1, 0);
  if (CReader_AttachmentsNotify* notify = Reader_GetAttachmentsNotify(app))
    notify->AnnotAdded(annot);
  Reader_MarkPageChanged(page_);
}

// -- Document attachments ------------------------------------------------------

CReader_DocAttachmentUndo::CReader_DocAttachmentUndo(IReader_Document* document,
                                                     CPDF_Dictionary* spec, int32_t kind,
                                                     const CKL_WideString& old_description,
                                                     const CKL_WideString& new_description)
    : document_(document),
      spec_(spec),
      kind_(kind),
      old_description_(old_description),
      new_description_(new_description) {}

CKL_WideString CReader_DocAttachmentUndo::GetCaption() {
  namespace d = attachment_undo_detail;
  CReader_App* app = d::AppOf(document_);
  switch (kind_) {
    case kAdd:
      return d::Caption(app, kAttachCaptionCreate, u"Create 'File Attachment'");
    case kDelete:
      return d::Caption(app, kAttachCaptionDelete, u"Delete 'File Attachment'");
    case kDescription:
      return d::Caption(app, kAttachCaptionDescription, u"Edit 'File Attachment' Description");
    default:
      return CKL_WideString();
  }
}

void CReader_DocAttachmentUndo::Undo() {
  if (kind_ == kAdd) Remove();
  if (kind_ == kDelete) ReAdd();
  if (kind_ == kDescription) Describe(old_description_);
  if (document_) document_->SetChangeMark();
}

void CReader_DocAttachmentUndo::Redo() {
  if (kind_ == kAdd) ReAdd();
  if (kind_ == kDelete) Remove();
  if (kind_ == kDescription) Describe(new_description_);
  if (document_) document_->SetChangeMark();
}

void CReader_DocAttachmentUndo::Remove() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core || !spec_) return;
  if (CReader_AttachmentsNotify* notify =
          Reader_GetAttachmentsNotify(attachment_undo_detail::AppOf(document_)))
    notify->RemoveDocRow(document_, spec_);
  CReader_EmbeddedFiles(core).Remove(spec_);
}

void CReader_DocAttachmentUndo::ReAdd() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core || !spec_) return;
  if (!CReader_EmbeddedFiles(core).Add(spec_)) return;
  // A list not filled yet reads the entry from the tree when it is.
  if (CReader_AttachmentsNotify* notify =
          Reader_GetAttachmentsNotify(attachment_undo_detail::AppOf(document_)))
    notify->AddDocRow(document_, spec_);
}

void CReader_DocAttachmentUndo::Describe(const CKL_WideString& text) {
  if (!spec_) return;
  CReader_EmbeddedFileSpec(spec_).SetDescription(text);
  if (CReader_AttachmentsNotify* notify =
          Reader_GetAttachmentsNotify(attachment_undo_detail::AppOf(document_)))
    notify->UpdateDocRow(document_, spec_);
}

// -- Icon ----------------------------------------------------------------------

CReader_AttachmentIconUndo::CReader_AttachmentIconUndo(CReader_Page* page, CPDF_Dictionary* dict,
                                                       int32_t icon, const CKL_DateTime& modified)
    : page_(page), dict_(dict), icon_(icon), modified_(modified) {}

CKL_WideString CReader_AttachmentIconUndo::GetCaption() {
  namespace d = attachment_undo_detail;
  return d::Caption(d::AppOf(page_), kAttachCaptionIcon, u"Change 'File Attachment' Icon");
}

void CReader_AttachmentIconUndo::Exchange() {
  namespace d = attachment_undo_detail;
  auto* annot = dynamic_cast<CReader_FileAttachmentAnnot*>(d::Find(page_, dict_));
  if (!annot) return;
  const int32_t current_icon = annot->GetIconIndex();
  CKL_DateTime current_date;
  if (!annot->GetModifiedDate(current_date)) current_date = modified_;
  annot->SetIconIndex(icon_);
  annot->SetModifiedDate(modified_);
  d::Regenerate(annot);
  if (CReader_MarkupPopup* popup = annot->GetPopup(false)) popup->SetWndIcon(icon_, nullptr);
  d::TellPanels(d::AppOf(page_), annot);
  icon_ = current_icon;
  modified_ = current_date;
  page_->InvalidateAnnot(nullptr, annot);
  Reader_MarkPageChanged(page_);
}

// -- Move ----------------------------------------------------------------------

CReader_AttachmentMoveUndo::CReader_AttachmentMoveUndo(CPDF_Dictionary* dict,
                                                       const CReader_AttachmentMoveState& before,
                                                       const CReader_AttachmentMoveState& after)
    : dict_(dict), before_(before), after_(after) {}

CKL_WideString CReader_AttachmentMoveUndo::GetCaption() {
  namespace d = attachment_undo_detail;
  return d::Caption(d::AppOf(before_.page), kAttachCaptionMove, u"Move 'File Attachment'");
}

void CReader_AttachmentMoveUndo::Apply(const CReader_AttachmentMoveState& from,
                                       const CReader_AttachmentMoveState& to) {
  namespace d = attachment_undo_detail;
  CReader_MarkupAnnot* annot = d::Find(from.page, dict_);
  if (!annot || !to.page) return;
  CReader_App* app = d::AppOf(from.page);
  const CKL_FloatRect old_rect = annot->GetRect();
  const bool other_page = from.page != to.page;
  // The popup's own part may still name the page it was on; the key does not.
  CPDF_Dictionary* popup_dict = annot->GetAnnotDict()->GetDict("Popup");
  const bool popup_moves =
      other_page && popup_dict && Reader_PopupMovesWith(dict_, popup_dict, from.page);
  if (other_page) {
    if (!from.page->MoveAnnotToPage(to.page, annot)) return;
    annot->MoveToPage(from.page, to.page);
  }
  annot->SetRect(to.rect);
  if (from.rotate != to.rotate) annot->SetRotate(to.rotate);
  annot->SetModifiedDate(to.modified);
  d::Regenerate(annot);
  if (other_page && popup_dict) {
    // A popup that stays where it is (another comment's) keeps its page.
    if (CReader_Annot* popup_annot = popup_moves ? from.page->FindAnnotByDict(popup_dict) : nullptr)
      from.page->MoveAnnotToPage(to.page, popup_annot);
    if (CReader_MarkupPopup* popup = annot->CreatePopupPart(popup_dict)) {
      popup->UpdateWnd(nullptr);
      popup->SetWndIcon(annot->GetIconIndex(), nullptr);
      if (to.has_popup_rect) {
        popup->SetRect(to.popup_rect);
        popup->SetWndRect(to.popup_rect, nullptr);
      }
      if (popup->GetOpen() && d::PopupMayShow(app, annot)) popup->ShowWnd(true, nullptr);
    }
  }
  if (CReader_MarkupPopup* popup = annot->GetPopup(false))
    popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  d::RepaintGrownOnScreen(from.page, old_rect, 3);
  to.page->InvalidateAnnot(nullptr, annot);
  if (CReader_AttachmentsNotify* notify = Reader_GetAttachmentsNotify(app))
    notify->AnnotChanged(annot);
  d::TellPanels(app, annot);
  Reader_MarkPageChanged(to.page);
}

// -- Description ---------------------------------------------------------------

CReader_AttachmentDescUndo::CReader_AttachmentDescUndo(CReader_Page* page, CPDF_Dictionary* dict,
                                                       const CKL_WideString& old_contents,
                                                       const CKL_WideString& new_contents,
                                                       const CKL_DateTime& old_modified,
                                                       const CKL_DateTime& new_modified)
    : page_(page),
      dict_(dict),
      old_contents_(old_contents),
      new_contents_(new_contents),
      old_modified_(old_modified),
      new_modified_(new_modified) {}

CKL_WideString CReader_AttachmentDescUndo::GetCaption() {
  namespace d = attachment_undo_detail;
  return d::Caption(d::AppOf(page_), kAttachCaptionDescription,
                    u"Edit 'File Attachment' Description");
}

void CReader_AttachmentDescUndo::Apply(const CKL_WideString& contents,
                                       const CKL_DateTime& modified) {
  namespace d = attachment_undo_detail;
  CReader_MarkupAnnot* annot = d::Find(page_, dict_);
  if (!annot) return;
  annot->SetModifiedDate(modified);
  annot->SetContents(contents);
  d::Regenerate(annot);
  CReader_App* app = d::AppOf(page_);
  if (CReader_AttachmentsNotify* notify = Reader_GetAttachmentsNotify(app))
    notify->AnnotChanged(annot);
  d::TellPanels(app, annot);
  Reader_MarkPageChanged(page_);
}
