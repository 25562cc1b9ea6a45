#include "markup/comments/visibility/creader_commentvisibilitymgr.h"

#include <algorithm>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/comments/creader_popupwndcontroller.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"

namespace commentvisibility_detail {

// Annotation flags that keep an annotation from being shown: Invisible,
// Hidden and NoView.
constexpr int32_t kHiddenAnnotFlags = 0x01 | 0x02 | 0x20;

bool IsMagnifyingTool(CReader_Tool* tool) {
  if (!tool) return false;
  const CKL_ByteString name = tool->GetName();
  return name == "Magnifier Tool" || name == "Loupe Tool";
}

// The comment's popup part when it has one (none is made here).
CReader_MarkupPopup* CommentPopup(CReader_Annot* annot, CReader_MarkupAnnot** markup_out) {
  if (!Reader_IsCommentAnnot(annot)) return nullptr;
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  if (markup_out) *markup_out = markup;
  return markup ? markup->GetPopupPart() : nullptr;
}

CKL_FloatRect WholePageRect(CReader_Page* page) {
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!core) return CKL_FloatRect();
  return CKL_FloatRect(0, core->GetPageWidth(), 0, core->GetPageHeight());
}

// The pages of the document that a view shows, each once, in the order
// the views show them.
std::vector<CReader_Page*> ShownPagesOf(IReader_Document* document) {
  std::vector<CReader_Page*> pages;
  for (int32_t v = 0; document && v < document->GetViewCount(); ++v) {
    CReader_DocView* view = document->GetView(v);
    if (!view) continue;
    for (CReader_PageView* page_view : view->GetPageViews()) {
      CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
      if (page && std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    }
  }
  return pages;
}

}  // namespace commentvisibility_detail

using namespace commentvisibility_detail;

CReader_CommentVisibilityMgr::CReader_CommentVisibilityMgr(IReader_App* app) : app_(app) {}

IReader_Document* CReader_CommentVisibilityMgr::DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

const CPDF_Dictionary* CReader_CommentVisibilityMgr::DictOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core ? core->GetAnnotDict() : nullptr;
}

int32_t CReader_CommentVisibilityMgr::GetShowFlag(IReader_Document* document) const {
  auto it = records_.find(document);
  return it == records_.end() ? 0 : it->second.show;
}

void CReader_CommentVisibilityMgr::ExemptFromHideAll(CReader_Annot* annot) {
  const CPDF_Dictionary* dict = DictOf(annot);
  auto it = records_.find(DocumentOf(annot));
  if (dict && it != records_.end()) it->second.exempt.insert(dict);
}

bool CReader_CommentVisibilityMgr::IsExempt(CReader_Annot* annot) const {
  const CPDF_Dictionary* dict = DictOf(annot);
  auto it = records_.find(DocumentOf(annot));
  return dict && it != records_.end() && it->second.exempt.count(dict) != 0;
}

bool CReader_CommentVisibilityMgr::IsCommentShown(CReader_Annot* annot) const {
  if (!DictOf(annot) || (annot->GetFlags() & kHiddenAnnotFlags) != 0) return false;
  if (IsExempt(annot)) return true;
  return GetShowFlag(DocumentOf(annot)) != 0;
}

void CReader_CommentVisibilityMgr::SetShowFlag(IReader_Document* document, int32_t show) {
  auto it = records_.find(document);
  if (it == records_.end()) return;
  it->second.show = show ? 1 : 0;
  it->second.exempt.clear();
}

void CReader_CommentVisibilityMgr::SetShowAll(IReader_Document* document, int32_t show) {
  if (!document || !HasRecord(document)) return;
  const bool may_open = Reader_NotInMagnifyTool(app_);
  document->ClearAnnotSelection();
  SetShowFlag(document, show);
  CReader_DocView* view = document->GetCurrentView();
  if (view) {
    for (CReader_PageView* page_view : view->GetPageViews()) {
      CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
      if (!page) continue;
      for (CReader_Annot* annot : page->GetAnnotObjects()) {
        CReader_MarkupPopup* popup = CommentPopup(annot, nullptr);
        if (!popup) continue;
        if (!may_open) {
          popup->ShowWnd(false, nullptr);
        } else if (!IsCommentShown(annot)) {
          popup->ShowWnd(false, nullptr);
        } else if (popup->GetOpen()) {
          popup->ShowWnd(true, nullptr);
        }
      }
      page->InvalidateRects(nullptr, {WholePageRect(page)});
    }
  }
  if (popup_list_) popup_list_->RefreshOpacity(nullptr);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
    panel->Refresh(document->GetPDFDocument());
}

void CReader_CommentVisibilityMgr::ClosePopups() {
  for (auto& [page, list] : hidden_) {
    list.clear();
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CReader_MarkupAnnot* markup = nullptr;
      CReader_MarkupPopup* popup = CommentPopup(annot, &markup);
      if (!popup || !popup->GetOpen()) continue;
      popup->ShowWnd(false, nullptr);
      list.push_back(markup);
    }
  }
}

void CReader_CommentVisibilityMgr::ReopenPopups(bool leaving_full_screen) {
  if (!Reader_NotInMagnifyTool(app_)) return;
  for (auto& [page, list] : hidden_) {
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CReader_MarkupPopup* popup = CommentPopup(annot, nullptr);
      if (!popup || !popup->GetOpen() || !IsCommentShown(annot)) continue;
      if (leaving_full_screen) {
        ShowLeavingFullScreen(popup, page);
      } else {
        popup->ShowWnd(true, nullptr);
      }
    }
  }
}

// The frame tells its listeners that full screen ends while it still
// counts as full screen, when the popup refuses to show: the windows are
// shown here directly.
void CReader_CommentVisibilityMgr::ShowLeavingFullScreen(CReader_MarkupPopup* popup,
                                                         CReader_Page* page) {
  for (int32_t i = 0; i < page->CountPageViews(); ++i) {
    CReader_PageView* page_view = page->GetPageView(i);
    CReader_PopupWndController* window = page_view ? popup->GetWnd(page_view) : nullptr;
    if (!window) continue;
    if (!popup->IsFilled()) popup->UpdateWnd(page_view);
    window->SetNotifyEnabled(0);
    window->Show(1);
    window->SetNotifyEnabled(1);
  }
}

void CReader_CommentVisibilityMgr::StartAnimation(CReader_DocView* view) {
  if (!view || IsAnimating(view)) return;
  for (CReader_PageView* page_view : view->GetPageViews()) {
    CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
    if (!page) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CReader_MarkupPopup* popup = CommentPopup(annot, nullptr);
      if (popup && popup->GetWndValue(page_view)) popup->ShowWnd(false, page_view);
    }
  }
  animating_.insert(view);
}

void CReader_CommentVisibilityMgr::StopAnimation(CReader_DocView* view) {
  if (!IsAnimating(view)) return;
  // Removed first: the popups refuse to show while their view animates.
  animating_.erase(view);
  for (CReader_PageView* page_view : view->GetPageViews()) {
    CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
    if (!page) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CReader_MarkupPopup* popup = CommentPopup(annot, nullptr);
      if (!popup || !popup->GetOpen() || !IsCommentShown(annot)) continue;
      popup->ShowWnd(true, page_view);
      popup->UpdateWnd(page_view);
    }
  }
}

CKL_WideString CReader_CommentVisibilityMgr::SideCarPath(const CKL_WideString& document_path) {
  // The export path cuts the name at the same "." that starts the
  // extension, so what follows it is the extension.
  const CKL_WideString proposed = CReader_CommentFdf::ProposedExportPath(document_path);
  const int cut = proposed.GetLength() - 4;
  const CKL_WideString extension = document_path.Mid(cut);
  if (extension.CompareNoCase(u".tvf") != 0) return CKL_WideString();
  return proposed;
}

void CReader_CommentVisibilityMgr::ImportSideCar(IReader_Document* document) {
  if (!document || document->GetAuxFlag()) return;
  document->SetAuxFlag(1);
  CKL_WideString path;
  document->GetFilePath(path, 1);
  const CKL_WideString side_car = SideCarPath(path);
  if (fdf_ && !side_car.IsEmpty()) fdf_->Import(document, side_car, false);
}

void CReader_CommentVisibilityMgr::ExportSideCar(IReader_Document* document) {
  if (!document || !document->IsModified()) return;
  CKL_WideString path;
  document->GetFilePath(path, 1);
  const CKL_WideString side_car = SideCarPath(path);
  if (fdf_ && !side_car.IsEmpty()) fdf_->Export(document, side_car);
}

void CReader_CommentVisibilityMgr::AppEvents::OnCurrentToolChanged(CReader_Tool* previous,
                                                                   CReader_Tool* current) {
  if (IsMagnifyingTool(current)) {
    manager_->ClosePopups();
  } else if (IsMagnifyingTool(previous)) {
    manager_->ReopenPopups();
  }
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocumentOpened(IReader_Document* document) {
  if (document) manager_->records_.try_emplace(document);
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocumentWillClose(IReader_Document* document) {
  manager_->ExportSideCar(document);
  manager_->records_.erase(document);
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocumentActivated(IReader_Document* document) {
  manager_->ImportSideCar(document);
}

void CReader_CommentVisibilityMgr::DocEvents::OnDocPermissionsChanged(IReader_Document* document) {
  // Popup windows exist only on pages a view shows.
  for (CReader_Page* page : ShownPagesOf(document)) {
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CReader_MarkupAnnot* markup = nullptr;
      CReader_MarkupPopup* popup = CommentPopup(annot, &markup);
      // The popup checks the document's permission itself.
      if (popup) popup->SetWndEditable(!markup->IsLocked(), nullptr);
    }
  }
}

void CReader_CommentVisibilityMgr::DocEvents::OnViewDestroyed(CReader_DocView* view) {
  if (!view) return;
  manager_->animating_.erase(view);
  for (CReader_PageView* page_view : view->GetPageViews()) {
    CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
    if (!page) continue;
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (CReader_MarkupPopup* popup = CommentPopup(annot, nullptr)) popup->DestroyWnd(page_view);
  }
}

void CReader_CommentVisibilityMgr::DocEvents::OnViewAnimationStarted(void* view) {
  manager_->StartAnimation(static_cast<CReader_DocView*>(view));
}

void CReader_CommentVisibilityMgr::DocEvents::OnViewAnimationStopped(void* view) {
  manager_->StopAnimation(static_cast<CReader_DocView*>(view));
}

void CReader_CommentVisibilityMgr::PageViewEvents::OnPageBecameVisible(
    CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (page) manager_->hidden_.try_emplace(page);
}

void CReader_CommentVisibilityMgr::PageViewEvents::OnPageBecameInvisible(
    CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (page) manager_->hidden_.erase(page);
}
