#include "markup/types/attachment/creader_fileattachmenthandler.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/creader_attachmentundo.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/win/win_input.h"

namespace attachment_handler_detail {

constexpr uint32_t kStringProperties = 23715;

CReader_MarkupAnnot* AsMarkup(CReader_Annot* annot) {
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

CReader_AttachmentsPanel* PanelOf(CReader_App* app) {
  auto* module = Reader_FindModuleAs<IReader_FileAttachmentModule>(app, kFileAttachmentModuleName);
  return module ? module->GetAttachmentsPanel() : nullptr;
}

CReader_AttachmentDocListener* OpenedListOf(CReader_App* app) {
  CReader_AttachmentsPanel* panel = PanelOf(app);
  return panel ? panel->GetDocListener() : nullptr;
}

CReader_AttachmentMoveState StateOf(CReader_MarkupAnnot* markup) {
  CReader_AttachmentMoveState state;
  state.page = markup->GetOwnerPage();
  state.rect = markup->GetRect();
  state.rect.Normalize();
  if (!markup->GetRotate(state.rotate)) state.rotate = 0;
  if (CReader_MarkupPopup* popup = markup->GetPopupPart()) {
    state.has_popup_rect = true;
    state.popup_rect = popup->GetRect();
  }
  if (!markup->GetModifiedDate(state.modified)) state.modified = CKL_DateTime();
  return state;
}

bool SameRect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
}

}  // namespace attachment_handler_detail

namespace d_fah = attachment_handler_detail;

CReader_FileAttachmentHandler::CReader_FileAttachmentHandler(CReader_App* app)
    : CReader_MarkupHandler(app) {}

CReader_FileAttachmentHandler::~CReader_FileAttachmentHandler() = default;

int32_t CReader_FileAttachmentHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_App* app = GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == kFileAttachmentToolName || name == "Hand" || name == "Annot" ? 1 : 0;
}

CReader_Annot* CReader_FileAttachmentHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                       CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new (std::nothrow) CReader_FileAttachmentAnnot(core, page) : nullptr;
}

void CReader_FileAttachmentHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

void CReader_FileAttachmentHandler::InitAttachment(CReader_Annot* annot) {
  InitLoadedAnnot(annot);
  if (CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot))
    markup->SetUserWord(reinterpret_cast<intptr_t>(holder_));
}

void CReader_FileAttachmentHandler::OnWillDelete(CReader_Annot* annot) {
  if (notify_) notify_->RemoveAnnotRow(annot);
}

int32_t CReader_FileAttachmentHandler::OnLButtonDblClk(CReader_PageView* /*page_view*/,
                                                       CReader_Annot* annot, uint32_t flags,
                                                       const POINT& /*point*/) {
  if ((flags & MK_RBUTTON) || GetKeyState(VK_RBUTTON) < 0) return 1;
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
  CPDF_Dictionary* spec = dict ? dict->GetDict("FS") : nullptr;
  CReader_Page* page = markup ? markup->GetOwnerPage() : nullptr;
  if (!spec || !page) return 1;
  CReader_AttachmentsPanel* panel = d_fah::PanelOf(GetApp());
  if (!panel) return 1;
  panel->OpenAttachment(page->GetDocument(), spec, 1, dict, page->GetIndex());
  return 1;
}

int32_t CReader_FileAttachmentHandler::OnMouseMove(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t flags,
                                                   const POINT& point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp());
  if (HCURSOR cursor = manager ? manager->GetCursor(1) : nullptr)
    if (GetCursor() != cursor) SetCursor(cursor);
  return CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
}

int32_t CReader_FileAttachmentHandler::OnSetFocus(CReader_Annot* annot) {
  CReader_App* app = GetApp();
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (view && page)
    if (CReader_PageView* page_view = view->GetPageView(page->GetIndex()))
      annot->ScrollIntoView(page_view);
  if (page) page->InvalidateAnnot(nullptr, annot);
  if (CReader_AnnotListPanel* list = Reader_GetMarkupPanel(app)) list->SelectAnnot(annot);
  return 1;
}

void CReader_FileAttachmentHandler::OnPageVisible(CReader_PageView* page_view,
                                                  CReader_Annot* annot) {
  CReader_MarkupHandler::OnPageVisible(page_view, annot);
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  if (CReader_MarkupPopup* popup = markup ? markup->GetPopup(false) : nullptr)
    popup->SetWndIcon(markup->GetIconIndex(), nullptr);
}

void CReader_FileAttachmentHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                            const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  if (!markup || !page_view) return;
  const CReader_AttachmentMoveState before = d_fah::StateOf(markup);
  CReader_MarkupHandler::OnMoved(page_view, annot, old_rect, new_rect);
  FinishMove(page_view, markup, before, true);
}

void CReader_FileAttachmentHandler::OnMovedToPage(CReader_PageView* page_view,
                                                  CReader_PageView* target, CReader_Annot* annot,
                                                  const KL_RECT& old_rect,
                                                  const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  if (!markup) return;
  const CReader_AttachmentMoveState before = d_fah::StateOf(markup);
  MoveAnnotToPage(page_view, target, annot, old_rect, new_rect);
  // The base refuses a move onto the same page or one the page list
  // cannot make: nothing moved, nothing to record.
  if (markup->GetOwnerPage() == before.page) return;
  FinishMove(target, markup, before, false);
}

void CReader_FileAttachmentHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                                 const CKL_FloatRect& rect, int32_t /*code*/) {
  // The base's version records the comments module's rectangle step; an
  // attachment records its own move step instead, so the work is done
  // here.
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  if (!markup) return;
  const CReader_AttachmentMoveState before = d_fah::StateOf(markup);
  CKL_FloatRect next = rect;
  next.Normalize();
  markup->SetRect(next);
  markup->SetModifiedDate(CKL_DateTime());
  if (CReader_AnnotListPanel* list = Reader_GetMarkupPanel(GetApp())) list->UpdateAnnot(markup, 1);
  if (CReader_Page* page = markup->GetOwnerPage())
    page->InvalidateRects(nullptr, {CKL_FloatRect(before.rect.left - 5, before.rect.right + 5,
                                                  before.rect.bottom - 5, before.rect.top + 5)});
  FinishMove(page_view, markup, before, false);
}

void CReader_FileAttachmentHandler::FinishMove(CReader_PageView* page_view,
                                               CReader_MarkupAnnot* markup,
                                               const CReader_AttachmentMoveState& before,
                                               bool refresh_box) {
  markup->SetModifiedDate(CKL_DateTime());
  markup->ClearCachedAppearance();
  markup->ResetAppearance();
  CReader_Page* page = markup->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (CReader_MarkupPopup* popup = markup->GetPopup(false)) {
    popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
    const bool member = markup->IsGroupMember() && markup->GetGroupHead() != markup;
    const bool focus = document && document->GetFocusAnnot() == markup;
    if (popup->GetWndValue(nullptr) && ((!member && focus) || markup->IsGroupHead()))
      popup->ShowWndConnector(true, page_view);
  }
  if (page) page->InvalidateAnnot(nullptr, markup);
  if (document) document->SetChangeMark();
  const CReader_AttachmentMoveState after = d_fah::StateOf(markup);
  CReader_UndoManager* undo = Reader_GetUndoManager(GetApp());
  if (undo && document &&
      (before.page != after.page || !d_fah::SameRect(before.rect, after.rect))) {
    if (auto* item =
            new (std::nothrow) CReader_AttachmentMoveUndo(markup->GetAnnotDict(), before, after))
      undo->AddItem(document, item, 0);
  }
  if (CReader_AnnotListPanel* list = Reader_GetMarkupPanel(GetApp())) list->UpdateAnnot(markup, 1);
  if (notify_) notify_->UpdateAnnotRow(markup);
  if (refresh_box) Reader_RefreshPropertyBox(GetApp());
}

int32_t CReader_FileAttachmentHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/,
                                                         int32_t group) {
  return group == kAnnotMenuSize ? 0 : 1;
}

CReader_Annot* CReader_FileAttachmentHandler::PasteFromClipboard(CKL_XMLElement* item,
                                                                 CReader_Page* page,
                                                                 const CKL_FloatRect& rect) {
  CReader_Annot* annot = PasteFromXML(item, page, rect);
  if (annot && notify_) notify_->AddAnnotRow(annot);
  return annot;
}

int32_t CReader_FileAttachmentHandler::CanDelete(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
  CPDF_Dictionary* spec = dict ? dict->GetDict("FS") : nullptr;
  CReader_AttachmentDocListener* opened = d_fah::OpenedListOf(GetApp());
  return spec && opened && opened->IsOpen(spec) ? 0 : 1;
}

CKL_WideString CReader_FileAttachmentHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString name = Reader_LoadAttachmentString(GetApp(), 23542);
  CKL_WideString properties = Reader_LoadAttachmentString(GetApp(), d_fah::kStringProperties);
  if (name.IsEmpty()) name = u"File Attachment";
  if (properties.IsEmpty()) properties = u"Properties";
  CKL_WideString title = name;
  title += u" ";
  title += properties;
  return title;
}

void CReader_FileAttachmentHandler::UpdatePopupIcon(CReader_Annot* annot) {
  CReader_MarkupAnnot* markup = d_fah::AsMarkup(annot);
  if (CReader_MarkupPopup* popup = markup ? markup->GetPopup(true) : nullptr)
    popup->SetWndIcon(markup->GetIconIndex(), nullptr);
}
